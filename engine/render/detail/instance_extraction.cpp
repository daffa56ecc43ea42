// Change-driven extraction of drawable entities into the retained instances.
#include "engine/render/detail/instance_extraction.hpp"

#include "engine/ecs/detail/hierarchy_propagation.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/transform/global_transform.hpp"
#include "engine/visibility/visibility.hpp"

namespace engine::detail {

namespace {

// The top of the entity's hierarchy: its subtree's instances are culled together.
std::uint64_t root_of(World& world, Storage<Parent>& parents, std::uint32_t index) {
    std::uint32_t at = index;
    // The bound only guards against a cycle in broken links.
    for (std::uint32_t steps = 0; steps < world.entity_capacity(); ++steps) {
        const Parent* parent = parents.get(at);
        if (parent == nullptr || !world.is_alive(parent->entity)) {
            break;
        }
        at = parent->entity.index;
    }
    return world.entity_at(at).to_bits();
}

}  // namespace

void extract_instances(World& world, TickWindow window, ExtractionState& state,
                       RetainedInstances& instances) {
    auto& meshes = world.storage<Mesh3d>();
    auto& materials = world.storage<MeshMaterial3d>();
    auto& globals = world.storage<GlobalTransform>();
    auto& visibilities = world.storage<InheritedVisibility>();
    auto& parents = world.storage<Parent>();

    const std::size_t capacity = world.entity_capacity();
    if (state.seen.size() < capacity) {
        state.seen.resize(capacity, 0);
    }
    state.changed.clear();
    auto note = [&](std::uint32_t index) {
        if (state.seen[index] == 0) {
            state.seen[index] = 1;
            state.changed.push_back(index);
        }
    };
    const StorageBase* storages[4] = {&meshes, &materials, &globals, &visibilities};
    bool lost_any = false;
    for (std::size_t s = 0; s < 4; ++s) {
        const StorageBase& storage = *storages[s];
        const std::vector<std::uint32_t>& entities = storage.entities();
        // One pass over the ticks counts the additions and notes the changed entities, up to
        // as many as there are meshes.
        const std::size_t note_limit = meshes.size();
        std::size_t added = 0;
        std::size_t changed = 0;
        for_each_changed(storage, window, [&](std::size_t d) {
            ++changed;
            if (storage.ticks_at(d).is_added(window.last_run, window.this_run)) {
                ++added;
            }
            if (changed <= note_limit) {
                note(entities[d]);
            }
        });
        lost_any = lost_any || state.sizes[s] + added > storage.size();
        state.sizes[s] = storage.size();
        // Only entities with a mesh can be drawn (one that lost its mesh is caught above): when
        // more values changed than there are meshes, as when a whole subtree of mostly
        // undrawn entities moves, the meshes' entities are checked for the rest.
        if (changed > note_limit) {
            for (const std::uint32_t index : meshes.entities()) {
                const std::int64_t d = storage.find(index);
                if (d >= 0 && storage.ticks_at(static_cast<std::size_t>(d))
                                  .is_changed(window.last_run, window.this_run)) {
                    note(index);
                }
            }
        }
    }

    auto drawable = [&](std::uint32_t index) {
        const InheritedVisibility* visible = visibilities.get(index);
        return visible != nullptr && visible->visible && meshes.contains(index) &&
               materials.contains(index) && globals.contains(index);
    };
    if (lost_any) {
        std::vector<std::uint32_t> gone;
        instances.for_each_entity([&](std::uint32_t index) {
            if (!drawable(index)) {
                gone.push_back(index);
            }
        });
        for (const std::uint32_t index : gone) {
            instances.remove(index);
        }
    }
    for (const std::uint32_t index : state.changed) {
        state.seen[index] = 0;
        if (!drawable(index)) {
            instances.remove(index);
            continue;
        }
        instances.place(index, render_id(meshes.get(index)->mesh.id()),
                        render_id(materials.get(index)->material.id()),
                        root_of(world, parents, index), globals.get(index)->compute_matrix());
    }
}

}  // namespace engine::detail
