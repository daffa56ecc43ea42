// Ticking of `Timer`.
#include "engine/time/timer.hpp"

namespace engine {

namespace {

// Advances a timer by adding the delta and comparing with the duration, then holds a one-shot
// timer at its end or wraps a repeating one by integer division of nanosecond counts. Every path
// through `tick` writes `times_finished_this_tick_`, so `just_finished` cannot report an older
// tick.
unsigned __int128 total_nanos(Duration d) {
    // Widened before multiplying, since 64 bits of nanoseconds run out after about 584 years.
    return static_cast<unsigned __int128>(d.secs()) * Duration::nanos_per_sec + d.subsec_nanos();
}

Duration from_total_nanos(unsigned __int128 nanos) {
    const unsigned __int128 secs = nanos / Duration::nanos_per_sec;
    return Duration(static_cast<std::uint64_t>(secs),
                    static_cast<std::uint32_t>(nanos % Duration::nanos_per_sec));
}

}  // namespace

Timer& Timer::tick(Duration delta) {
    if (paused_) {
        times_finished_this_tick_ = 0u;
        // A repeating timer's "finished" means "wrapped in the last tick", which a paused one
        // did not do.
        if (mode_ == TimerMode::Repeating) {
            finished_ = false;
        }
        return *this;
    }
    if (mode_ == TimerMode::Once && finished_) {
        times_finished_this_tick_ = 0u;
        return *this;
    }

    elapsed_ += delta;
    finished_ = elapsed_ >= duration_;
    if (!finished_) {
        times_finished_this_tick_ = 0u;
        return *this;
    }
    if (mode_ == TimerMode::Once) {
        times_finished_this_tick_ = 1u;
        // Drops the overshoot, so `remaining` is zero and `fraction` is 1.
        elapsed_ = duration_;
        return *this;
    }
    if (duration_.is_zero()) {
        // Nothing to wrap around: it simply finishes every tick.
        times_finished_this_tick_ = 1u;
        elapsed_ = Duration::ZERO;
        return *this;
    }
    const unsigned __int128 elapsed = total_nanos(elapsed_);
    const unsigned __int128 length = total_nanos(duration_);
    // With a 2 s duration and 6.5 s elapsed this gives 3 wraps, and 0.5 s carries over.
    const unsigned __int128 wraps = elapsed / length;
    times_finished_this_tick_ = wraps > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(wraps);
    elapsed_ = from_total_nanos(elapsed % length);
    return *this;
}

float Timer::fraction() const {
    // Avoids dividing zero by zero.
    if (duration_.is_zero()) {
        return 1.0f;
    }
    return static_cast<float>(elapsed_.as_secs_f64() / duration_.as_secs_f64());
}

}  // namespace engine
