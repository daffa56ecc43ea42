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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether any of 16 ticks starting at `ticks` was written since the window's last run.
inline bool any_changed_in_block(const ComponentTicks* ticks, Tick this_run, Tick since_last_run) {
    static_assert(sizeof(ComponentTicks) == 8, "ticks are (added, changed) pairs of u32");
#if defined(__SSE2__)
    // Unsigned compare through the sign flip; only the odd lanes (changed) count.
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i now = _mm_set1_epi32(static_cast<int>(this_run));
    const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(since_last_run)), flip);
    __m128i hits = _mm_setzero_si128();
    const auto* lanes = reinterpret_cast<const __m128i*>(ticks);
    for (int k = 0; k < 8; ++k) {
        const __m128i age = _mm_xor_si128(_mm_sub_epi32(now, _mm_loadu_si128(lanes + k)), flip);
        hits = _mm_or_si128(hits, _mm_cmpgt_epi32(limit, age));
    }
    return (_mm_movemask_ps(_mm_castsi128_ps(hits)) & 0b1010) != 0;
#else
    bool any = false;
    for (std::size_t k = 0; k < 16; ++k) {
        any |= since_last_run > this_run - ticks[k].changed;
    }
    return any;
#endif
}

// Calls `f(dense)` for every value of the storage written since the window's last run. Most
// frames change nothing, so the ticks are tested a block at a time without branches.
template <class F>
void for_each_changed(const StorageBase& storage, TickWindow window, F&& f) {
    constexpr std::size_t kBlock = 16;
    const std::size_t size = storage.size();
    const Tick this_run = window.this_run;
    const Tick since_last_run = this_run - window.last_run;
    std::size_t d = 0;
    for (; d + kBlock <= size; d += kBlock) {
        const ComponentTicks* ticks = &storage.ticks_at(d);
        if (any_changed_in_block(ticks, this_run, since_last_run)) {
            for (std::size_t k = 0; k < kBlock; ++k) {
                if (since_last_run > this_run - ticks[k].changed) {
                    f(d + k);
                }
            }
        }
    }
    for (; d < size; ++d) {
        if (since_last_run > this_run - storage.ticks_at(d).changed) {
            f(d);
        }
    }
}

// `combine(const Global* parent, const Local& local)` returns the entity's global value (a null
// parent for roots). With `kMarkOnlyDifferent` an unchanged result leaves no change mark.
template <class Local, class Global, bool kMarkOnlyDifferent, class Combine>
void propagate_hierarchy(World& world, TickWindow window, PropagationState& state,
                         Combine&& combine) {
    auto& locals = world.storage<Local>();
    auto& globals = world.storage<Global>();
    auto& parents = world.storage<Parent>();
    auto& children = world.storage<Children>();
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
    for_each_changed(locals, window, [&](std::size_t d) {
        if (globals.contains(local_entities[d])) {
            mark(local_entities[d]);
        }
    });

    // Children added or moved to a parent: the parent's Children list was written. A parent
    // that lost its last child (or was despawned) loses its Children component instead.
    bool hierarchy_changed = children.size() != state.parent_count;
    state.parent_count = children.size();
    for_each_changed(children, window, [&](std::size_t d) {
        hierarchy_changed = true;
        for (const Entity child : children.value_at(d).entities) {
            if (world.is_alive(child) && locals.contains(child.index) &&
                globals.contains(child.index)) {
                mark(child.index);
            }
        }
    });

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
                // Pushed last to first, so that children are visited in order: entities
                // spawned together sit together in the storages, and memory is read forwards.
                for (auto it = list->entities.rbegin(); it != list->entities.rend(); ++it) {
                    if (world.is_alive(*it)) {
                        state.stack.emplace_back(it->index,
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
