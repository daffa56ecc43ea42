// Frame pacing for a swap that does not wait for the display: each frame starts one interval
// after the previous one started, so the loop runs at the display's rate instead of spinning.
#pragma once

#include <chrono>

namespace engine::detail {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // When the next frame may start, given that the frame just finished at `now`. A frame that
    // ran past its slot starts the next one at once, and the schedule restarts from there
    // rather than hurrying through a burst of frames to catch up. No interval: no wait.
    Clock::time_point next_start(Clock::time_point now, std::chrono::nanoseconds interval) {
        if (interval <= std::chrono::nanoseconds(0)) {
            started_ = false;
            return now;
        }
        const Clock::time_point slot = (started_ ? start_ : now) + interval;
        start_ = slot < now ? now : slot;
        started_ = true;
        return start_;
    }

  private:
    // When the frame now running started, once there is one.
    Clock::time_point start_{};
    bool started_ = false;
};

}  // namespace engine::detail
