// States: a current value (`State<S>`), a request for the next one (`NextState<S>`), entities
// scoped to a value, and the transition step that changes at most one value per frame.
#pragma once

#include <optional>
#include <vector>

#include "engine/app/condition.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/schedule.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/resource_params.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

template <class S>
struct State {
    S value;
    const S& get() const { return value; }
    friend bool operator==(const State& state, const S& s) { return state.value == s; }
};

// Nothing, or one pending value; the last write before the transition step wins.
template <class S>
struct NextState {
    std::optional<S> pending;
    void set(S value) { pending = value; }
    void reset() { pending.reset(); }
};

// Despawned with its descendants when the state leaves this value.
template <class S>
struct StateScoped {
    S state;
};

namespace detail {
template <class S>
struct StateScopingEnabled {};

template <class S>
void despawn_scoped(World& world, S left) {
    std::vector<Entity> doomed;
    for (auto [entity, scope] : world.query<Entity, StateScoped<S>>()) {
        if (scope.state == left) {
            doomed.push_back(entity);
        }
    }
    for (Entity entity : doomed) {
        world.despawn_recursive(entity);
    }
}

// The transition step of one state type: on its first run it enters the initial value; later,
// a pending request replaces the value, runs the old value's exit schedule, despawns what was
// scoped to it, then runs the new value's enter schedule.
template <class S>
void apply_state_transition(World& world, Local<bool> entered) {
    auto* state = world.get_resource<State<S>>();
    if (state == nullptr) {
        return;
    }
    if (!*entered) {
        *entered = true;
        run_schedule(world, OnEnter(state->value));
        return;
    }
    auto* next = world.get_resource<NextState<S>>();
    if (next == nullptr || !next->pending) {
        return;
    }
    const S target = *next->pending;
    next->pending.reset();
    const S left = state->value;
    world.resource_mut<State<S>>().set(State<S>{target});
    run_schedule(world, OnExit(left));
    if (world.contains_resource<StateScopingEnabled<S>>()) {
        despawn_scoped(world, left);
    }
    run_schedule(world, OnEnter(target));
}
}  // namespace detail

// True while the current value is `value`.
template <class S>
Condition in_state(S value) {
    return Condition([value](OptRes<State<S>> state) { return state && state->value == value; });
}

// True in the first run of this condition after the value was replaced (or first set).
template <class S>
Condition state_changed() {
    return Condition([](OptRes<State<S>> state) { return state && state.res().is_changed(); });
}

}  // namespace engine
