// Stand-ins shaped exactly like the game types that are registered for inspection, with the
// same fields and paths, and the reflection declarations the game gives them.
#pragma once

#include <string_view>

#include "engine/reflect/reflect.hpp"
#include "engine/render/color.hpp"
#include "engine/time/timer.hpp"

namespace stand_in {

// The timer is a one-shot of three seconds and both flags start false, so tests can set a flag to
// true to tell a copied value from a default.
struct IdleTimer {
    engine::Timer timer = engine::Timer(engine::Duration::from_secs(3u), engine::TimerMode::Once);
    bool movement_hint_visible = false;
    bool interaction_hint_visible = false;
};

struct Player {};

// The duration goes through a float, so it is slightly under 1.8 seconds, and tests have to
// compare it with the exact nanosecond count.
struct SplashTimer {
    engine::Timer timer = engine::Timer::from_seconds(1.8f, engine::TimerMode::Once);
};

// The colours have no initialisers here, so a default palette takes whatever Color's own defaults
// are.
struct InteractionPalette {
    engine::Color none;
    engine::Color hovered;
    engine::Color pressed;
};

// These three are given a type path further down but no reflection declaration in this header.
struct HintAssets {};
struct PlayerAssets {};
struct InteractionAssets {};

}  // namespace stand_in

template <>
struct engine::Reflect<stand_in::IdleTimer> {
    // The order of the field calls sets the indices: timer is 0, movement_hint_visible 1 and
    // interaction_hint_visible 2. Tests rely on these positions, so reordering the calls breaks
    // them.
    static TypeInfo info() {
        using T = stand_in::IdleTimer;
        return StructInfo::of<T>("spirewalk::hint::components::IdleTimer")
            .field("timer", &T::timer)
            .field("movement_hint_visible", &T::movement_hint_visible)
            .field("interaction_hint_visible", &T::interaction_hint_visible)
            .component();
    }
};

template <>
struct engine::Reflect<stand_in::Player> {
    // A type without fields still counts as a struct, with a field count of 0.
    static TypeInfo info() {
        return StructInfo::of<stand_in::Player>("spirewalk::player::components::Player")
            .component();
    }
};

template <>
struct engine::Reflect<stand_in::SplashTimer> {
    static TypeInfo info() {
        using T = stand_in::SplashTimer;
        // The tuple form takes member pointers without names, so the field can be reached by index
        // only.
        return TupleStructInfo::of<T>("spirewalk::screens::splash::SplashTimer")
            .field(&T::timer)
            .resource();
    }
};

template <>
struct engine::Reflect<stand_in::InteractionPalette> {
    static TypeInfo info() {
        using T = stand_in::InteractionPalette;
        // The last part of the path serves as the short name in registry lookups, so changing it
        // changes both keys.
        return StructInfo::of<T>("spirewalk::theme::components::InteractionPalette")
            .field("none", &T::none)
            .field("hovered", &T::hovered)
            .field("pressed", &T::pressed)
            .component();
    }
};

template <>
struct engine::TypePath<stand_in::HintAssets> {
    // Static constexpr members are implicitly inline, so several source files can include this
    // header without duplicate definitions.
    static constexpr std::string_view short_name = "HintAssets";
    static constexpr std::string_view module_path = "spirewalk::hint::assets";
};
template <>
struct engine::TypePath<stand_in::PlayerAssets> {
    static constexpr std::string_view short_name = "PlayerAssets";
    static constexpr std::string_view module_path = "spirewalk::player::assets";
};
template <>
struct engine::TypePath<stand_in::InteractionAssets> {
    static constexpr std::string_view short_name = "InteractionAssets";
    static constexpr std::string_view module_path = "spirewalk::theme::assets";
};
