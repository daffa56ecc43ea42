// Propagating a per-entity value down the Parent/Children hierarchy: a "global" component
// computed from the parent's global and the entity's own "local" component (transforms,
// visibility). Computed are the entities whose inputs changed: the local value changed (or was
// added), the entity moved to another parent or lost its parent; and below them only as far as
// the computed global actually differs from the stored one, since a child's result depends on
// nothing else. A root rewritten with the same value costs one computation, whatever lies under
// it. A frame without changes costs one tick check per entity with the local component, plus
// one per parent.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"

namespace engine::detail {

// One byte per entity index (two flags) and the lists of one run; reused from run to run.
struct PropagationState {
    static constexpr std::uint8_t kMarked = 1;    // its own inputs changed: compute it this run
    static constexpr std::uint8_t kWasChild = 2;  // had a parent when last computed
    std::vector<std::uint8_t> flags;
    std::vector<std::uint32_t> tops;
    struct Step {
        std::uint32_t entity;
        std::uint32_t parent_dense;  // the parent's slot in the global storage, or kNoParent
        bool rebase;                 // the parent's change kept its basis
    };
    std::vector<std::uint32_t> chain;  // marked ancestors of a top
    std::vector<Step> stack;
    std::size_t parent_count = 0;  // size of the Children storage at the last run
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

// A combine that can also bring a child up to date cheaply after some changes of its parent:
// `keeps_basis(before, after)` says whether the parent's change was of that kind, and
// `rebase(child, parent, local)` returns the child's new value from its stored one, equal to
// what the full computation gives.
template <class Combine, class Local, class Global>
concept Rebasing = requires(const Combine& c, const Global& g, const Local& l) {
    { c.keeps_basis(g, g) } -> std::convertible_to<bool>;
    { c.rebase(g, g, l) } -> std::convertible_to<Global>;
};

// `combine(const Global* parent, const Local& local)` returns the entity's global value (a null
// parent for roots). With `kMarkOnlyDifferent` an unchanged result leaves no change mark;
// without it every computed entity is marked, as if written.
template <class Local, class Global, bool kMarkOnlyDifferent, class Combine>
void propagate_hierarchy(World& world, TickWindow window, PropagationState& state,
                         const Combine& combine) {
    constexpr bool kRebases = Rebasing<Combine, Local, Global>;
    using Flags = PropagationState;
    auto& locals = world.storage<Local>();
    auto& globals = world.storage<Global>();
    auto& parents = world.storage<Parent>();
    auto& children = world.storage<Children>();
    const Tick this_run = window.this_run;
    std::vector<std::uint8_t>& flags = state.flags;

    const std::size_t capacity = world.entity_capacity();
    if (flags.size() < capacity) {
        flags.resize(capacity, 0);
    }
    state.tops.clear();
    auto mark = [&](std::uint32_t index) {
        if ((flags[index] & Flags::kMarked) == 0) {
            flags[index] |= Flags::kMarked;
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
            if ((flags[index] & Flags::kWasChild) != 0 && !parents.contains(index) &&
                globals.contains(index)) {
                mark(index);
            }
        }
    }
    if (state.tops.empty()) {
        return;
    }

    auto parent_index = [&](std::uint32_t index) -> std::uint32_t {
        const Parent* parent = parents.get(index);
        return parent != nullptr && world.is_alive(parent->entity) ? parent->entity.index
                                                                   : kNoParent;
    };

    // Computes `top` from its parent's stored global, then goes down while results differ from
    // the stored ones; computing an entity clears its mark. A walk longer than the number of
    // values means a cycle in the links, which must not loop forever.
    const std::size_t walk_limit = globals.size();
    auto compute_from = [&](std::uint32_t top) {
        const std::uint32_t parent = parent_index(top);
        const std::int64_t parent_slot = parent == kNoParent ? -1 : globals.find(parent);
        state.stack.clear();
        state.stack.push_back(
            {top, parent_slot < 0 ? kNoParent : static_cast<std::uint32_t>(parent_slot), false});
        std::size_t steps = 0;
        while (!state.stack.empty() && steps++ <= walk_limit) {
            const PropagationState::Step step = state.stack.back();
            state.stack.pop_back();
            const std::uint32_t index = step.entity;
            const std::int64_t local_slot = locals.find(index);
            const std::int64_t global_slot = globals.find(index);
            // Entities without both components stop the propagation.
            if (local_slot < 0 || global_slot < 0) {
                continue;
            }
            const bool marked = (flags[index] & Flags::kMarked) != 0;
            flags[index] = index != top || parent != kNoParent ? Flags::kWasChild : 0;
            const auto global_dense = static_cast<std::size_t>(global_slot);
            const Global* parent_value =
                step.parent_dense == kNoParent ? nullptr : &globals.value_at(step.parent_dense);
            const Local& local = locals.value_at(static_cast<std::size_t>(local_slot));
            Global& stored = globals.value_at(global_dense);
            bool differs = false;
            bool kept_basis = false;
            if constexpr (kRebases) {
                // The parent moved in a way that the cheap form covers, and this entity's own
                // value is the one it was computed from.
                if (step.rebase && !marked) {
                    Global value = combine.rebase(stored, *parent_value, local);
                    differs = !(stored == value);
                    kept_basis = true;
                    stored = std::move(value);
                }
            }
            if (!kept_basis) {
                Global value = combine(parent_value, local);
                differs = !(stored == value);
                if (differs) {
                    if constexpr (kRebases) {
                        kept_basis = combine.keeps_basis(stored, value);
                    }
                    stored = std::move(value);
                }
            }
            if (differs || !kMarkOnlyDifferent) {
                globals.ticks_at(global_dense).changed = this_run;
            }
            if (!differs) {
                continue;
            }
            if (const Children* list = children.get(index)) {
                // Pushed last to first, so that children are visited in order: entities
                // spawned together sit together in the storages, and memory is read forwards.
                for (auto it = list->entities.rbegin(); it != list->entities.rend(); ++it) {
                    if (world.is_alive(*it)) {
                        state.stack.push_back(
                            {it->index, static_cast<std::uint32_t>(global_dense), kept_basis});
                    }
                }
            }
        }
    };

    // A top is computed after its marked ancestors, which may change the parent value it reads,
    // and only once: a walk from above may have reached it already.
    for (const std::uint32_t top : state.tops) {
        if ((flags[top] & Flags::kMarked) == 0) {
            continue;
        }
        state.chain.clear();
        std::size_t steps = 0;
        for (std::uint32_t up = parent_index(top); up != kNoParent && steps < capacity;
             up = parent_index(up), ++steps) {
            if ((flags[up] & Flags::kMarked) != 0) {
                state.chain.push_back(up);
            }
        }
        for (auto it = state.chain.rbegin(); it != state.chain.rend(); ++it) {
            if ((flags[*it] & Flags::kMarked) != 0) {
                compute_from(*it);
            }
        }
        compute_from(top);
    }
    // Marks left by a walk cut short (a cycle, or an entity without both components).
    for (const std::uint32_t top : state.tops) {
        flags[top] &= static_cast<std::uint8_t>(~Flags::kMarked);
    }
}

}  // namespace engine::detail
