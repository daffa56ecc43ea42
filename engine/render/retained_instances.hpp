// The scene's instances as they are kept between frames: one batch per (mesh, material,
// subtree, cell of space), each a packed array of instance rows whose GPU copy is rewritten
// only over the slots that changed, with world bounds per batch and per subtree for culling.
// The cells split a large subtree, so that the part of it outside the view is not drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/visibility/aabb.hpp"

namespace engine {

struct InstanceBatch {
    // Stable for the batch's life, so that GPU objects can be kept by it; 0 marks a free entry.
    std::uint64_t id = 0;
    RenderAssetId mesh = 0;
    RenderAssetId material = 0;
    std::uint64_t cell = 0;   // the packed cell of space its instances stand in
    std::uint32_t group = 0;  // index into the groups
    std::vector<InstanceTransform> instances;
    std::vector<std::uint32_t> owners;  // entity index of each slot
    // World bounds of every instance (it may be larger than needed until rebuilt).
    Aabb bounds = Aabb::empty();
    // Slots written since the GPU copy was last brought up to date (in no order, perhaps
    // repeated), or all of them once that list would grow past a quarter of the batch.
    std::vector<std::uint32_t> dirty;
    bool all_dirty = false;
    bool bounds_stale = false;

    bool is_dirty() const { return all_dirty || !dirty.empty(); }
    void clear_dirty() {
        dirty.clear();
        all_dirty = false;
    }
    // Calls `f(begin, end)` for each run of slots to upload, in order; slots a few apart are
    // joined into one run, since a call costs more than a few rows.
    template <class F>
    void for_each_dirty_range(F&& f) {
        const std::size_t size = instances.size();
        if (all_dirty) {
            if (size > 0) {
                f(std::size_t{0}, size);
            }
            return;
        }
        std::sort(dirty.begin(), dirty.end());
        constexpr std::size_t kJoin = 8;
        std::size_t begin = 0;
        std::size_t end = 0;
        for (const std::uint32_t slot : dirty) {
            if (slot >= size) {
                continue;  // removed since
            }
            if (end > begin && slot <= end + kJoin) {
                end = std::max<std::size_t>(end, slot + 1);
                continue;
            }
            if (end > begin) {
                f(begin, end);
            }
            begin = slot;
            end = slot + 1;
        }
        if (end > begin) {
            f(begin, end);
        }
    }
};

// The instances under one root entity (the top of a hierarchy).
struct InstanceGroup {
    std::uint64_t id = 0;    // 0 marks a free entry
    std::uint64_t root = 0;  // the root entity's bits
    std::vector<std::uint32_t> batches;
    Aabb bounds = Aabb::empty();
};

class RetainedInstances {
  public:
    // Local bounds of a mesh, none while the mesh is not available.
    using MeshBounds = std::function<std::optional<Aabb>(RenderAssetId)>;

    // Edge of the cubes of space that batches are split into, in world units.
    static constexpr float kCellSize = 128.0f;

    // Puts (or keeps) the entity's instance in its batch with this placement.
    void place(std::uint32_t entity, RenderAssetId mesh, RenderAssetId material, std::uint64_t root,
               const glm::mat4& world_from_local);
    void remove(std::uint32_t entity);
    bool contains(std::uint32_t entity) const;
    // Entities that hold an instance, in no particular order.
    template <class F>
    void for_each_entity(F&& f) const {
        for (std::uint32_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].batch != kNone) {
                f(index);
            }
        }
    }

    // Drops the batches and groups emptied since the last call, rebuilds stale bounds and
    // brings the group bounds up to date. A mesh whose bounds changed must be passed to
    // `mesh_changed` first.
    void finish(const MeshBounds& mesh_bounds);
    void mesh_changed(RenderAssetId mesh);

    const std::vector<InstanceBatch>& batches() const { return batches_; }
    std::vector<InstanceBatch>& batches() { return batches_; }
    const std::vector<InstanceGroup>& groups() const { return groups_; }
    std::size_t instance_count() const { return instance_count_; }

    // Ids of batches and groups gone since the last call, for whoever keeps GPU objects.
    std::vector<std::uint64_t> take_released_batches() {
        return std::exchange(released_batches_, {});
    }
    std::vector<std::uint64_t> take_released_groups() {
        return std::exchange(released_groups_, {});
    }

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Slot {
        std::uint32_t batch = kNone;
        std::uint32_t slot = 0;
    };
    struct BatchKey {
        RenderAssetId mesh;
        RenderAssetId material;
        std::uint64_t root;
        std::uint64_t cell;
        friend bool operator==(const BatchKey&, const BatchKey&) = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& key) const {
            std::uint64_t h = key.mesh * 0x9E3779B97F4A7C15ull;
            h ^= key.material + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
            h ^= key.root + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
            h ^= key.cell + 0xBF58476D1CE4E5B9ull + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };

    std::uint32_t batch_for(const BatchKey& key);
    std::uint32_t group_for(std::uint64_t root);
    static void mark_dirty(InstanceBatch& batch, std::size_t slot);

    std::vector<Slot> slots_;  // by entity index
    std::vector<InstanceBatch> batches_;
    std::vector<InstanceGroup> groups_;
    std::unordered_map<BatchKey, std::uint32_t, BatchKeyHash> batch_lookup_;
    std::unordered_map<std::uint64_t, std::uint32_t> group_lookup_;
    std::vector<std::uint64_t> released_batches_;
    std::vector<std::uint64_t> released_groups_;
    std::vector<std::uint32_t> free_batches_;
    std::vector<std::uint32_t> free_groups_;
    std::vector<std::uint32_t> emptied_;  // batches that lost their last instance
    std::vector<RenderAssetId> changed_meshes_;
    std::uint64_t next_id_ = 1;
    std::size_t instance_count_ = 0;
};

}  // namespace engine
