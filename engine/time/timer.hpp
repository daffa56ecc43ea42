// Countdown timers advanced by hand with a frame's delta: one-shot (finishes once, then holds) or
// repeating (wraps around and reports each wrap).
#pragma once

#include <cstdint>

#include "engine/time/duration.hpp"

namespace engine {

enum class TimerMode : std::uint8_t { Once, Repeating };

class Timer {
  public:
    Timer() = default;
    Timer(Duration duration, TimerMode mode) : duration_(duration), mode_(mode) {}
    // `seconds` converted exactly as `Duration::from_secs_f32` does.
    static Timer from_seconds(float seconds, TimerMode mode) {
        return Timer(Duration::from_secs_f32(seconds), mode);
    }

    // Advances by `delta` unless paused. A one-shot timer finishes at the first tick whose elapsed
    // time reaches the duration and then holds it there; a repeating one keeps the remainder.
    Timer& tick(Duration delta);

    // One-shot: reached the duration (stays so until reset). Repeating: wrapped in the last tick.
    bool finished() const { return finished_; }
    // Finished during the last tick, and only then.
    bool just_finished() const { return times_finished_this_tick_ > 0u; }
    // How often the last tick finished the timer: 0 or 1 for one-shot timers; a repeating timer
    // can wrap several times in one long tick.
    std::uint32_t times_finished_this_tick() const { return times_finished_this_tick_; }

    Duration elapsed() const { return elapsed_; }
    float elapsed_secs() const { return elapsed_.as_secs_f32(); }
    Duration duration() const { return duration_; }
    TimerMode mode() const { return mode_; }
    // Elapsed over duration, from 0 to 1; 1 for a zero-length timer.
    float fraction() const;
    Duration remaining() const { return duration_ - elapsed_; }

    void pause() { paused_ = true; }
    void unpause() { paused_ = false; }
    bool paused() const { return paused_; }

    // Back to the start: elapsed 0, not finished; duration, mode and pause are kept.
    void reset() {
        elapsed_ = Duration::ZERO;
        finished_ = false;
        times_finished_this_tick_ = 0u;
    }

    friend bool operator==(const Timer&, const Timer&) = default;

  private:
    Duration duration_;
    Duration elapsed_;
    TimerMode mode_ = TimerMode::Once;
    bool paused_ = false;
    bool finished_ = false;
    std::uint32_t times_finished_this_tick_ = 0u;
};

}  // namespace engine
