// Schedule and system-set labels. Any enumeration value can serve as a set label; schedules are
// the engine's standard ones plus an enter and an exit schedule per state value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

namespace engine {

struct ScheduleLabel {
    std::type_index type;
    std::int64_t value;
    std::string debug_name;

    friend bool operator==(const ScheduleLabel& a, const ScheduleLabel& b) {
        return a.type == b.type && a.value == b.value;
    }
};

namespace detail {
enum class CoreSchedule : std::uint8_t {
    Startup,
    First,
    PreUpdate,
    StateTransition,
    Update,
    PostUpdate,
    Last,
    Render,
};
template <class S>
struct OnEnterTag {};
template <class S>
struct OnExitTag {};
std::string type_name(const std::type_info& type);
}  // namespace detail

inline const ScheduleLabel Startup{typeid(detail::CoreSchedule), 0, "Startup"};
inline const ScheduleLabel First{typeid(detail::CoreSchedule), 1, "First"};
inline const ScheduleLabel PreUpdate{typeid(detail::CoreSchedule), 2, "PreUpdate"};
inline const ScheduleLabel StateTransition{typeid(detail::CoreSchedule), 3, "StateTransition"};
inline const ScheduleLabel Update{typeid(detail::CoreSchedule), 4, "Update"};
inline const ScheduleLabel PostUpdate{typeid(detail::CoreSchedule), 5, "PostUpdate"};
inline const ScheduleLabel Last{typeid(detail::CoreSchedule), 6, "Last"};
// Drawing the frame, after `Last`; owned by the renderer.
inline const ScheduleLabel Render{typeid(detail::CoreSchedule), 7, "Render"};

template <class S>
requires std::is_enum_v<S> ScheduleLabel OnEnter(S state) {
    return {typeid(detail::OnEnterTag<S>), static_cast<std::int64_t>(state),
            "OnEnter(" + detail::type_name(typeid(S)) + ")"};
}
template <class S>
requires std::is_enum_v<S> ScheduleLabel OnExit(S state) {
    return {typeid(detail::OnExitTag<S>), static_cast<std::int64_t>(state),
            "OnExit(" + detail::type_name(typeid(S)) + ")"};
}

// A system-set label: the enumeration's type and the member's value.
struct SetLabel {
    std::type_index type;
    std::int64_t value;

    template <class E>
    requires std::is_enum_v<E> SetLabel(E member)
        : type(typeid(E)), value(static_cast<std::int64_t>(member)) {}

    friend bool operator==(const SetLabel& a, const SetLabel& b) {
        return a.type == b.type && a.value == b.value;
    }
};

}  // namespace engine

template <>
struct std::hash<engine::ScheduleLabel> {
    std::size_t operator()(const engine::ScheduleLabel& l) const noexcept {
        return std::hash<std::type_index>{}(l.type) ^ (std::hash<std::int64_t>{}(l.value) << 1);
    }
};
template <>
struct std::hash<engine::SetLabel> {
    std::size_t operator()(const engine::SetLabel& l) const noexcept {
        return std::hash<std::type_index>{}(l.type) ^ (std::hash<std::int64_t>{}(l.value) << 1);
    }
};
