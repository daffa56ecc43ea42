// Change ticks: the world counts system runs, and every stored value remembers when it was added
// and last written, so a system can ask what happened since it last ran.
#pragma once

#include <cstdint>

namespace engine {

using Tick = std::uint32_t;

// How far back a system that never ran looks: far enough to see every stored value.
inline constexpr Tick kMaxChangeAge = 0x8000'0000u;

// True when `tick` is later than `last_run`, both seen from `this_run`; robust to wrap-around.
constexpr bool is_newer_than(Tick tick, Tick last_run, Tick this_run) {
    const Tick since_tick = this_run - tick;
    const Tick since_last_run = this_run - last_run;
    return since_last_run > since_tick;
}

struct ComponentTicks {
    Tick added = 0;
    Tick changed = 0;

    bool is_added(Tick last_run, Tick this_run) const {
        return is_newer_than(added, last_run, this_run);
    }
    bool is_changed(Tick last_run, Tick this_run) const {
        return is_newer_than(changed, last_run, this_run);
    }
};

// The window a running system sees changes through.
struct TickWindow {
    Tick last_run = 0;
    Tick this_run = 0;
};

}  // namespace engine
