// The statistics of a run: its score, the time spent on the current floor and the time of the
// whole run. The timers are used only as stopwatches.
#pragma once

#include <cstdint>

#include "engine/time/duration.hpp"
#include "engine/time/timer.hpp"

namespace spirewalk::stats::resources {

// A one-shot timer of the largest duration: it never finishes in practice, so only its elapsed
// time matters.
inline engine::Timer stopwatch() {
    return engine::Timer(engine::Duration::MAX, engine::TimerMode::Once);
}

// The points of the current run.
struct Score {
    std::uint64_t value = 0;
};

// Time spent on the current floor.
struct FloorTimer {
    engine::Timer timer = stopwatch();
};

// Time of the current run.
struct TotalTimer {
    engine::Timer timer = stopwatch();
};

}  // namespace spirewalk::stats::resources
