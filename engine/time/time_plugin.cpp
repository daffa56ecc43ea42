// The per-frame clock update.
#include "engine/time/time_plugin.hpp"

#include <chrono>

#include "engine/app/app.hpp"
#include "engine/time/time.hpp"

namespace engine {

namespace {

// Takes each frame's length from the gap between two steady-clock readings, or from the strategy's
// manual step, and hands it to `Time::advance_by`. The previous reading lives in the system's own
// `ClockState`, so the first run has nothing to compare with: it stores a baseline and advances by
// zero.
struct ClockState {
    bool started = false;
    std::chrono::steady_clock::time_point last;
};

void update_time(ResMut<Time> time, Res<TimeUpdateStrategy> strategy, Local<ClockState> clock) {
    const auto now = std::chrono::steady_clock::now();
    if (!clock->started) {
        clock->started = true;
        clock->last = now;
        time.write().advance_by(Duration::ZERO);
        return;
    }
    Duration delta = Duration::ZERO;
    if (strategy->manual_step) {
        delta = *strategy->manual_step;
    } else {
        const auto nanos =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - clock->last).count();
        delta = Duration::from_nanos(static_cast<std::uint64_t>(nanos));
    }
    // Stored under a manual step too, so a switch back to real time measures one frame and not the
    // whole manual stretch.
    clock->last = now;
    time.write().advance_by(delta);
}

}  // namespace

void TimePlugin::build(App& app) {
    app.init_resource<Time>();
    app.init_resource<TimeUpdateStrategy>();
    app.add_systems(First, SystemConfigs(update_time).named("engine::time::update_time"));
}

}  // namespace engine
