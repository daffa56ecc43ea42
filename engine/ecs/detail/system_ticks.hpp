// A system parameter that hands a system its own change window, for systems that read the
// change ticks of whole storages at once instead of going through a query.
#pragma once

#include "engine/ecs/system.hpp"
#include "engine/ecs/tick.hpp"

namespace engine {

namespace detail {
struct SystemTicks {
    TickWindow window;
};
}  // namespace detail

template <>
struct SystemParam<detail::SystemTicks> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    static detail::SystemTicks fetch(World&, State&, SystemMeta& meta) { return {meta.window()}; }
};

}  // namespace engine
