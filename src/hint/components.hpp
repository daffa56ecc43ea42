// The hint images' kinds and the inactivity timer that decides when they show.
#pragma once

#include <cstdint>

#include "engine/reflect/builder.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/timer.hpp"

namespace spirewalk::hint::components {

// Which hint an image entity shows.
enum class Hint : std::uint8_t {
    MovementHint = 0,
    InteractionHint = 1,
};

// Gameplay time during which neither the player nor any floor has moved.
struct IdleTimer {
    engine::Timer timer = engine::Timer(engine::Duration::from_secs(3u), engine::TimerMode::Once);
    // The movement hint was shown since the timer last started.
    bool movement_hint_visible = false;
    // The interaction hint is showing.
    bool interaction_hint_visible = false;

    friend bool operator==(const IdleTimer&, const IdleTimer&) = default;
};

}  // namespace spirewalk::hint::components

template <>
struct engine::Reflect<spirewalk::hint::components::IdleTimer> {
    static TypeInfo info() {
        using T = spirewalk::hint::components::IdleTimer;
        return StructInfo::of<T>("spirewalk::hint::components::IdleTimer")
            .field("timer", &T::timer)
            .field("movement_hint_visible", &T::movement_hint_visible)
            .field("interaction_hint_visible", &T::interaction_hint_visible)
            .component();
    }
};
