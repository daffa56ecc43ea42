// Slot bookkeeping of the retained instances: packed batches with swap-removal, dirty ranges
// and bounds rebuilt only for the batches that changed.
#include "engine/render/retained_instances.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Copies the three stored rows into glm's column-major layout, hence m[column][row]. The fourth
// row keeps the identity's 0, 0, 0, 1, which is right for affine placements.
glm::mat4 matrix_of(const InstanceTransform& instance) {
    glm::mat4 m(1.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            m[column][row] = instance.rows[static_cast<std::size_t>(row)][column];
        }
    }
    return m;
}

// The cell of space a placement's origin is in, its three coordinates packed in 21 bits each.
std::uint64_t cell_of(const glm::mat4& world_from_local) {
    // Adding 1048576 (2^20) makes each clamped index 0 to 2097151, exactly 21 bits, so three fill
    // 63 bits without overlapping. An origin of (300, -1, 0) floors to cells 2, -1, 0 and packs
    // 1048578, 1048575, 1048576. Clamping comes before the cast because converting an out-of-range
    // float to an integer is undefined.
    std::uint64_t cell = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float at = std::floor(world_from_local[3][axis] / RetainedInstances::kCellSize);
        // Far-away (or not finite) placements share the outermost cells.
        const float clamped = std::isfinite(at) ? std::clamp(at, -1048576.0f, 1048575.0f) : 0.0f;
        const auto index = static_cast<std::int64_t>(clamped) + 1048576;
        cell = (cell << 21) | static_cast<std::uint64_t>(index);
    }
    return cell;
}

// A free entry of `entries` when there is one, else a new one at the end.
template <class T>
std::uint32_t take_entry(std::vector<T>& entries, std::vector<std::uint32_t>& free) {
    // A reused entry still holds its former contents, so the caller must reset its fields. Growing
    // the vector can move its entries, so references into it must be taken after this call.
    if (free.empty()) {
        entries.emplace_back();
        return static_cast<std::uint32_t>(entries.size() - 1);
    }
    const std::uint32_t index = free.back();
    free.pop_back();
    return index;
}

}  // namespace

void RetainedInstances::mark_dirty(InstanceBatch& batch, std::size_t slot) {
    batch.bounds_stale = true;
    if (batch.all_dirty) {
        return;
    }
    // A batch that is not drawn for a while keeps collecting; past a quarter of its slots one
    // whole upload is cheaper than the list.
    if (batch.dirty.size() >= 16 && batch.dirty.size() * 4 >= batch.instances.size()) {
        // With 100 instances the list reaches 25 entries and the next mark lands here; with 64 or
        // fewer it is the 17th. Repeated slots count too. The current slot needs no entry, since
        // all_dirty covers it.
        batch.dirty.clear();
        batch.all_dirty = true;
        return;
    }
    batch.dirty.push_back(static_cast<std::uint32_t>(slot));
}

std::uint32_t RetainedInstances::group_for(std::uint64_t root) {
    // The 0 is a placeholder, overwritten once the entry's index is known. One lookup thus serves
    // both the search and the insertion.
    auto [it, added] = group_lookup_.try_emplace(root, 0u);
    if (!added) {
        return it->second;
    }
    const std::uint32_t index = take_entry(groups_, free_groups_);
    InstanceGroup& group = groups_[index];
    // A recycled entry gets a fresh id, so GPU objects kept under the former id are never taken
    // for this group's.
    group.id = next_id_++;
    group.root = root;
    group.batches.clear();
    group.bounds = Aabb::empty();
    it->second = index;
    return index;
}

std::uint32_t RetainedInstances::batch_for(const BatchKey& key) {
    auto [it, added] = batch_lookup_.try_emplace(key, 0u);
    if (!added) {
        return it->second;
    }
    const std::uint32_t index = take_entry(batches_, free_batches_);
    const std::uint32_t group = group_for(key.root);
    InstanceBatch& batch = batches_[index];
    batch.id = next_id_++;
    batch.mesh = key.mesh;
    batch.material = key.material;
    batch.cell = key.cell;
    batch.group = group;
    batch.instances.clear();
    batch.owners.clear();
    batch.bounds = Aabb::empty();
    batch.clear_dirty();
    batch.bounds_stale = false;
    groups_[group].batches.push_back(index);
    it->second = index;
    return index;
}

void RetainedInstances::place(std::uint32_t entity, RenderAssetId mesh, RenderAssetId material,
                              std::uint64_t root, const glm::mat4& world_from_local) {
    // Growing happens before the reference to the slot is taken, since a resize would leave it
    // dangling. At least doubling keeps rising entity indices from reallocating each time.
    if (entity >= slots_.size()) {
        slots_.resize(std::max<std::size_t>(entity + 1, slots_.size() * 2));
    }
    Slot& slot = slots_[entity];
    const BatchKey key{mesh, material, root, cell_of(world_from_local)};
    if (slot.batch != kNone) {
        const InstanceBatch& current = batches_[slot.batch];
        // The batch is part of the instance's identity: a new mesh, material or root moves it, and
        // so does crossing a cell edge, such as x going from 127 to 129.
        if (!(key == BatchKey{current.mesh, current.material, groups_[current.group].root,
                              current.cell})) {
            // This resets the entity's slot in place, so the check below sees kNone through the
            // same reference and adds the instance to its new batch.
            remove(entity);
        }
    }
    const InstanceTransform rows = InstanceTransform::from_matrix(world_from_local);
    if (slot.batch == kNone) {
        const std::uint32_t index = batch_for(key);
        InstanceBatch& batch = batches_[index];
        slot.batch = index;
        slot.slot = static_cast<std::uint32_t>(batch.instances.size());
        batch.instances.push_back(rows);
        batch.owners.push_back(entity);
        mark_dirty(batch, slot.slot);
        ++instance_count_;
        return;
    }
    InstanceBatch& batch = batches_[slot.batch];
    InstanceTransform& stored = batch.instances[slot.slot];
    // An unchanged placement marks nothing, so placing a still entity again costs no upload and no
    // bounds rebuild.
    if (stored.rows != rows.rows) {
        stored = rows;
        mark_dirty(batch, slot.slot);
    }
}

// Removes by swapping: with five instances, removing slot 1 moves slot 4 into it, points that
// owner at slot 1 and marks only slot 1 dirty. Removing the last slot uploads nothing, as the
// batch just gets shorter; a dirty entry left beyond the end is skipped when the ranges are built.
void RetainedInstances::remove(std::uint32_t entity) {
    if (entity >= slots_.size() || slots_[entity].batch == kNone) {
        return;
    }
    const Slot gone = std::exchange(slots_[entity], Slot{});
    InstanceBatch& batch = batches_[gone.batch];
    const std::size_t last = batch.instances.size() - 1;
    if (gone.slot != last) {
        // The last instance fills the hole, so the batch stays packed.
        batch.instances[gone.slot] = batch.instances[last];
        batch.owners[gone.slot] = batch.owners[last];
        slots_[batch.owners[gone.slot]].slot = gone.slot;
        mark_dirty(batch, gone.slot);
    }
    batch.instances.pop_back();
    batch.owners.pop_back();
    batch.bounds_stale = true;
    --instance_count_;
    if (batch.instances.empty()) {
        // The batch is only noted here and freed in finish. If an instance with the same key
        // arrives before then, the lookup still finds it and it keeps its id and GPU buffer.
        emptied_.push_back(gone.batch);
    }
}

bool RetainedInstances::contains(std::uint32_t entity) const {
    return entity < slots_.size() && slots_[entity].batch != kNone;
}

void RetainedInstances::mesh_changed(RenderAssetId mesh) {
    changed_meshes_.push_back(mesh);
}

void RetainedInstances::finish(const MeshBounds& mesh_bounds) {
    for (const std::uint32_t index : emptied_) {
        InstanceBatch& batch = batches_[index];
        // A batch emptied, refilled and emptied again is listed twice; the zero id set on the
        // first pass stops it from being put on the free list twice.
        if (batch.id == 0 || !batch.instances.empty()) {
            continue;  // freed already, or filled again since
        }
        InstanceGroup& group = groups_[batch.group];
        std::erase(group.batches, index);
        // The key needs the group's root, so this must come before the group itself can be freed
        // and its entry reused.
        batch_lookup_.erase(BatchKey{batch.mesh, batch.material, group.root, batch.cell});
        released_batches_.push_back(batch.id);
        batch.id = 0;
        batch.clear_dirty();
        batch.instances.shrink_to_fit();
        batch.owners.shrink_to_fit();
        batch.dirty.shrink_to_fit();
        free_batches_.push_back(index);
        if (group.batches.empty()) {
            group_lookup_.erase(group.root);
            released_groups_.push_back(group.id);
            group.id = 0;
            free_groups_.push_back(batch.group);
        }
    }
    emptied_.clear();

    if (!changed_meshes_.empty()) {
        // Runs before the bounds pass below, which rebuilds only batches flagged by then.
        for (InstanceBatch& batch : batches_) {
            if (batch.id != 0 && std::find(changed_meshes_.begin(), changed_meshes_.end(),
                                           batch.mesh) != changed_meshes_.end()) {
                batch.bounds_stale = true;
            }
        }
        changed_meshes_.clear();
    }

    for (InstanceGroup& group : groups_) {
        if (group.id == 0) {
            continue;
        }
        bool stale = false;
        for (const std::uint32_t index : group.batches) {
            stale = stale || batches_[index].bounds_stale;
        }
        if (!stale) {
            continue;
        }
        // The union starts over because a box can only grow. Only stale batches walk their
        // instances; the others contribute their stored box.
        group.bounds = Aabb::empty();
        for (const std::uint32_t index : group.batches) {
            InstanceBatch& batch = batches_[index];
            if (batch.bounds_stale) {
                batch.bounds_stale = false;
                batch.bounds = Aabb::empty();
                // Without its mesh the batch draws nothing and needs no bounds; it is looked
                // at again when the mesh arrives.
                if (const std::optional<Aabb> local = mesh_bounds(batch.mesh)) {
                    for (const InstanceTransform& instance : batch.instances) {
                        // Uses the whole transformed mesh box, so a batch's bounds can reach
                        // outside its cell, which is chosen by origin alone.
                        batch.bounds.grow(local->transformed(matrix_of(instance)));
                    }
                }
            }
            group.bounds.grow(batch.bounds);
        }
    }
}

}  // namespace engine
