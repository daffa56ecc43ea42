// Propagating a per-entity value down the Parent/Children hierarchy: a "global" component
// computed from the parent's global and the entity's own "local" component (transforms,
// visibility). Only subtrees that need it are recomputed: under an entity whose local value
// changed (or was added), under a parent whose children changed (a child added or moved
// there), and under an entity that lost its parent. A frame without changes costs one tick
// check per entity with the local component, plus one per parent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"

namespace engine::detail {

struct PropagationState {
    std::vector<std::uint8_t> marked;     // by entity index: a subtree to recompute this run
    std::vector<std::uint8_t> was_child;  // by entity index: had a parent when last computed
    std::vector<std::uint32_t> visited;   // by entity index: the run that last computed it
    std::vector<std::uint32_t> tops;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // (entity, parent's dense slot)
    std::size_t parent_count = 0;  // size of the Children storage at the last run
    std::uint32_t run = 0;
};

inline constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

// `combine(const Global* parent, const Local& local)` returns the entity's global value (a null
// parent for roots). With `kMarkOnlyDifferent` an unchanged result leaves no change mark.
template <class Local, class Global, bool kMarkOnlyDifferent, class Combine>
void propagate_hierarchy(World& world, TickWindow window, PropagationState& state,
                         Combine&& combine) {
    auto& locals = world.storage<Local>();
    auto& globals = world.storage<Global>();
    auto& parents = world.storage<Parent>();
    auto& children = world.storage<Children>();
    const Tick last_run = window.last_run;
    const Tick this_run = window.this_run;

    const std::size_t capacity = world.entity_capacity();
    if (state.marked.size() < capacity) {
        state.marked.resize(capacity, 0);
        state.was_child.resize(capacity, 0);
        state.visited.resize(capacity, 0);
    }
    if (++state.run == 0) {
        std::fill(state.visited.begin(), state.visited.end(), 0u);
        state.run = 1;
    }
    state.tops.clear();
    auto mark = [&](std::uint32_t index) {
        if (state.marked[index] == 0) {
            state.marked[index] = 1;
            state.tops.push_back(index);
        }
    };

    // Entities whose own value changed.
    const std::vector<std::uint32_t>& local_entities = locals.entities();
    for (std::size_t d = 0; d < local_entities.size(); ++d) {
        if (locals.ticks_at(d).is_changed(last_run, this_run) &&
            globals.contains(local_entities[d])) {
            mark(local_entities[d]);
        }
    }

    // Children added or moved to a parent: the parent's Children list was written. A parent
    // that lost its last child (or was despawned) loses its Children component instead.
    bool hierarchy_changed = children.size() != state.parent_count;
    state.parent_count = children.size();
    for (std::size_t d = 0; d < children.size(); ++d) {
        if (!children.ticks_at(d).is_changed(last_run, this_run)) {
            continue;
        }
        hierarchy_changed = true;
        for (const Entity child : children.value_at(d).entities) {
            if (world.is_alive(child) && locals.contains(child.index) &&
                globals.contains(child.index)) {
                mark(child.index);
            }
        }
    }

    // Entities that lost their parent are roots now.
    if (hierarchy_changed) {
        for (const std::uint32_t index : local_entities) {
            if (state.was_child[index] != 0 && !parents.contains(index) &&
                globals.contains(index)) {
                mark(index);
            }
        }
    }

    auto parent_index = [&](std::uint32_t index) -> std::uint32_t {
        const Parent* parent = parents.get(index);
        return parent != nullptr && world.is_alive(parent->entity) ? parent->entity.index
                                                                   : kNoParent;
    };
    // A top under another marked entity is recomputed with that entity's subtree, unless an
    // entity without the components between them stops the propagation there.
    auto under_marked = [&](std::uint32_t index) {
        std::size_t steps = 0;
        for (std::uint32_t up = parent_index(index); up != kNoParent && steps < capacity;
             up = parent_index(up), ++steps) {
            if (!locals.contains(up) || !globals.contains(up)) {
                return false;
            }
            if (state.marked[up] != 0) {
                return true;
            }
        }
        return false;
    };

    for (const std::uint32_t top : state.tops) {
        if (under_marked(top)) {
            continue;
        }
        const std::uint32_t parent = parent_index(top);
        const std::int64_t parent_slot = parent == kNoParent ? -1 : globals.find(parent);
        state.stack.clear();
        state.stack.emplace_back(
            top, parent_slot < 0 ? kNoParent : static_cast<std::uint32_t>(parent_slot));
        state.was_child[top] = parent != kNoParent ? 1 : 0;
        while (!state.stack.empty()) {
            const auto [index, parent_dense] = state.stack.back();
            state.stack.pop_back();
            const std::int64_t local_slot = locals.find(index);
            const std::int64_t global_slot = globals.find(index);
            // Entities without both components stop the propagation; a repeated visit means a
            // cycle in the links, which must not loop forever.
            if (local_slot < 0 || global_slot < 0 || state.visited[index] == state.run) {
                continue;
            }
            state.visited[index] = state.run;
            const auto local_dense = static_cast<std::size_t>(local_slot);
            const auto global_dense = static_cast<std::size_t>(global_slot);
            const Global* parent_value =
                parent_dense == kNoParent ? nullptr : &globals.value_at(parent_dense);
            Global value = combine(parent_value, locals.value_at(local_dense));
            Global& stored = globals.value_at(global_dense);
            if (!kMarkOnlyDifferent || !(stored == value)) {
                stored = std::move(value);
                globals.ticks_at(global_dense).changed = this_run;
            }
            if (index != top) {
                state.was_child[index] = 1;
            }
            if (const Children* list = children.get(index)) {
                for (const Entity child : list->entities) {
                    if (world.is_alive(child)) {
                        state.stack.emplace_back(child.index,
                                                 static_cast<std::uint32_t>(global_dense));
                    }
                }
            }
        }
    }
    for (const std::uint32_t top : state.tops) {
        state.marked[top] = 0;
    }
}

}  // namespace engine::detail
