// The run loop's frame schedule: frames start one interval apart, a late frame restarts the
// schedule instead of causing a burst, and no interval means no wait.
#include "engine/window/detail/frame_pacer.hpp"

#include <chrono>

#include <gtest/gtest.h>

namespace {

using engine::detail::FramePacer;
using std::chrono::milliseconds;

TEST(FramePacer, SchedulesFramesOneIntervalApartAndNeverCatchesUp) {
    const FramePacer::Clock::time_point t0{};
    const milliseconds interval(16);
    // Each step: when the frame finished (ms after t0), the interval, when the next may start.
    const struct {
        int finished;
        milliseconds interval;
        int next;
    } steps[] = {
        {0, interval, 16},          // the first frame: one interval from now
        {5, interval, 32},          // quick frames keep to the schedule
        {31, interval, 48},         // a frame that nearly filled its slot waits only the rest
        {70, interval, 70},         // late: starts at once...
        {72, interval, 86},         // ...and the schedule counts from there, no burst
        {90, milliseconds(0), 90},  // vsync does the pacing now: no wait
        {91, interval, 107},        // and pacing again starts afresh
    };
    FramePacer pacer;
    for (const auto& step : steps) {
        const auto next = pacer.next_start(t0 + milliseconds(step.finished), step.interval);
        EXPECT_EQ(next, t0 + milliseconds(step.next)) << "frame finished at " << step.finished;
    }
}

}  // namespace
