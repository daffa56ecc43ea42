// Timers: the one-shot boundaries the game's splash, idle and stopwatch timers rely on, and the
// repeating wrap.
#include "engine/time/timer.hpp"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::Duration;
using engine::Timer;
using engine::TimerMode;

// Steps timers by hand with tick() and checks what they report after each step. A Once timer stops
// at its duration and stays finished, while a Repeating one wraps, keeps the remainder and counts
// its wraps. The reports of just_finished() and times_finished_this_tick() belong to the latest
// tick, so they have to be read before the next one. Pausing and resetting are checked for what
// they keep as well as for what they clear.
Duration ms(std::uint64_t millis) {
    return Duration::from_millis(millis);
}

TEST(Timer, FromSecondsUsesTheExactFloatValue) {
    const Timer timer = Timer::from_seconds(1.8f, TimerMode::Once);
    // 1.8f lies slightly below 1.8, so the timer is 48 ns shorter than 1.8 seconds.
    EXPECT_EQ(timer.duration(), Duration(1u, 799'999'952u));
    EXPECT_EQ(timer.mode(), TimerMode::Once);
    EXPECT_EQ(timer.elapsed(), Duration::ZERO);
    EXPECT_FALSE(timer.finished());
    EXPECT_FALSE(timer.just_finished());
    EXPECT_FALSE(timer.paused());
}

struct OnceCase {
    const char* name;
    Duration first;   // ticks before the one under test
    Duration second;  // the tick under test
    bool finished;
    Duration elapsed;

    friend void PrintTo(const OnceCase& c, std::ostream* out) { *out << c.name; }
};

class TimerOnceBoundary : public testing::TestWithParam<OnceCase> {};

TEST_P(TimerOnceBoundary, FinishesOnTheTickThatReachesTheDuration) {
    const OnceCase& c = GetParam();
    Timer timer(Duration::from_secs(3u), TimerMode::Once);
    timer.tick(c.first);
    // The first tick must leave the timer running; otherwise a finish could not be credited to the
    // second tick.
    ASSERT_FALSE(timer.finished()) << c.name;
    timer.tick(c.second);
    EXPECT_EQ(timer.finished(), c.finished) << c.name;
    // The same expectation serves all three reports, because a finish seen here can only have
    // happened in this tick.
    EXPECT_EQ(timer.just_finished(), c.finished) << c.name;
    EXPECT_EQ(timer.times_finished_this_tick(), c.finished ? 1u : 0u) << c.name;
    EXPECT_EQ(timer.elapsed(), c.elapsed) << c.name;
}

// Reaching the duration exactly is enough to finish, and one nanosecond less is not. An overshoot
// is dropped: 2900 ms + 500 ms would be 3400 ms, but elapsed is held at 3000 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerOnceBoundary,
    testing::Values(OnceCase{"exactly_on", ms(2'000u), ms(1'000u), true, ms(3'000u)},
                    OnceCase{"one_nanosecond_short", ms(2'000u), Duration(0u, 999'999'999u), false,
                             Duration(2u, 999'999'999u)},
                    OnceCase{"overshoot_holds_at_the_duration", ms(2'900u), ms(500u), true,
                             ms(3'000u)},
                    OnceCase{"one_huge_tick", Duration::ZERO, Duration::MAX, true, ms(3'000u)},
                    OnceCase{"zero_delta", ms(1'000u), Duration::ZERO, false, ms(1'000u)}),
    [](const testing::TestParamInfo<OnceCase>& info) { return std::string(info.param.name); });

TEST(Timer, OnceReportsFinishingOnlyInThatTickAndThenHolds) {
    Timer timer = Timer::from_seconds(1.8f, TimerMode::Once);
    timer.tick(Duration::from_secs_f32(1.0f));
    // Together with the first full second this stops one nanosecond short of the 1.799999952 s
    // duration, so the next tick of 1 ns is the one that finishes it.
    timer.tick(Duration(0u, 799'999'951u));
    EXPECT_FALSE(timer.finished());
    timer.tick(Duration(0u, 1u));
    EXPECT_TRUE(timer.just_finished());

    // Repeated ticks show that a finished Once timer neither reports again nor lets elapsed grow
    // past the duration.
    for (int i = 0; i < 3; ++i) {
        timer.tick(ms(500u));
        EXPECT_TRUE(timer.finished());
        EXPECT_FALSE(timer.just_finished());
        EXPECT_EQ(timer.times_finished_this_tick(), 0u);
        EXPECT_EQ(timer.elapsed(), timer.duration());
    }
    EXPECT_EQ(timer.remaining(), Duration::ZERO);
    EXPECT_EQ(timer.fraction(), 1.0f);
}

TEST(Timer, ResetStartsAgainAndKeepsDurationModeAndPause) {
    Timer timer(ms(3'000u), TimerMode::Once);
    timer.tick(ms(3'000u));
    ASSERT_TRUE(timer.just_finished());
    timer.pause();
    // The reset clears elapsed and both finish reports but not the pause, so unpause() has to come
    // before ticks count again.
    timer.reset();
    EXPECT_EQ(timer.elapsed(), Duration::ZERO);
    EXPECT_FALSE(timer.finished());
    EXPECT_FALSE(timer.just_finished());
    EXPECT_TRUE(timer.paused());
    EXPECT_EQ(timer.duration(), ms(3'000u));
    EXPECT_EQ(timer.mode(), TimerMode::Once);

    timer.unpause();
    timer.tick(ms(2'999u));
    EXPECT_FALSE(timer.finished());
    timer.tick(ms(1u));
    EXPECT_TRUE(timer.just_finished());
}

TEST(Timer, PausedTimerDoesNotAdvance) {
    Timer timer(ms(1'000u), TimerMode::Once);
    timer.tick(ms(400u));
    timer.pause();
    // A tick while paused is discarded, not saved up: after unpausing, 400 ms + 600 ms reaches the
    // 1000 ms exactly.
    timer.tick(ms(5'000u));
    EXPECT_EQ(timer.elapsed(), ms(400u));
    EXPECT_FALSE(timer.finished());
    EXPECT_FALSE(timer.just_finished());
    timer.unpause();
    timer.tick(ms(600u));
    EXPECT_TRUE(timer.just_finished());

    // A tick while paused also ends the "just finished" report.
    timer.reset();
    timer.tick(ms(1'000u));
    ASSERT_TRUE(timer.just_finished());
    timer.pause();
    timer.tick(ms(1u));
    EXPECT_FALSE(timer.just_finished());
    // Only the one-tick report ends; a Once timer stays finished while paused.
    EXPECT_TRUE(timer.finished());
}

TEST(Timer, LargestDurationIsAStopwatch) {
    Timer timer(Duration::MAX, TimerMode::Once);
    timer.tick(Duration::from_secs(1'000'000u));
    timer.tick(ms(250u));
    EXPECT_FALSE(timer.finished());
    EXPECT_EQ(timer.elapsed(), Duration(1'000'000u, 250'000'000u));
    // 1000000.25 has an exact float, as floats of this size are 1/16 apart, so an exact comparison
    // works.
    EXPECT_EQ(timer.elapsed_secs(), 1'000'000.25f);
    // Saturating elapsed reaches the duration only at the very end.
    timer.tick(Duration::MAX);
    // The sum is clamped to MAX, which equals the duration, and so the timer finishes.
    EXPECT_TRUE(timer.just_finished());
    EXPECT_EQ(timer.elapsed(), Duration::MAX);
}

TEST(Timer, FractionAndRemaining) {
    Timer timer(ms(2'000u), TimerMode::Once);
    timer.tick(ms(500u));
    // 500 ms of 2000 ms is a quarter, and 1500 ms remain.
    EXPECT_FLOAT_EQ(timer.fraction(), 0.25f);
    EXPECT_EQ(timer.remaining(), ms(1'500u));
    // With a zero duration the plain ratio would be 0 / 0, so the fraction is defined as 1 here,
    // even before a tick.
    EXPECT_EQ(Timer(Duration::ZERO, TimerMode::Once).fraction(), 1.0f);
}

TEST(Timer, ZeroLengthOnceFinishesOnTheFirstTick) {
    Timer timer(Duration::ZERO, TimerMode::Once);
    // Elapsed already equals the duration at construction, yet finishing is decided only by a
    // tick, even one of zero length.
    EXPECT_FALSE(timer.finished());
    timer.tick(Duration::ZERO);
    EXPECT_TRUE(timer.just_finished());
    timer.tick(Duration::ZERO);
    EXPECT_FALSE(timer.just_finished());
}

TEST(Timer, RepeatingWrapsAndCountsEveryWrap) {
    Timer timer(ms(1'000u), TimerMode::Repeating);
    timer.tick(ms(999u));
    EXPECT_FALSE(timer.finished());

    timer.tick(ms(1u));
    EXPECT_TRUE(timer.just_finished());
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    EXPECT_EQ(timer.elapsed(), Duration::ZERO);

    timer.tick(ms(3'250u));
    EXPECT_TRUE(timer.finished());
    // Starting from zero, 3250 ms wraps three times at 1000 ms and leaves 250 ms, which the next
    // tick builds on.
    EXPECT_EQ(timer.times_finished_this_tick(), 3u);
    EXPECT_EQ(timer.elapsed(), ms(250u));

    timer.tick(ms(100u));
    // For a Repeating timer, finished() also describes just the latest tick and falls back to
    // false when no wrap occurs, unlike in Once mode.
    EXPECT_FALSE(timer.finished());
    EXPECT_FALSE(timer.just_finished());
    EXPECT_EQ(timer.elapsed(), ms(350u));
}

TEST(Timer, RepeatingPausedOrZeroLength) {
    Timer timer(ms(100u), TimerMode::Repeating);
    timer.tick(ms(100u));
    ASSERT_TRUE(timer.finished());
    timer.pause();
    timer.tick(ms(100u));
    // The paused tick clears finished() here, whereas a paused Once timer keeps it.
    EXPECT_FALSE(timer.finished());
    EXPECT_FALSE(timer.just_finished());
    EXPECT_EQ(timer.elapsed(), Duration::ZERO);

    Timer zero(Duration::ZERO, TimerMode::Repeating);
    zero.tick(ms(16u));
    // There is no length to divide by, so a tick on a zero-length timer counts as one finish and
    // leaves no remainder.
    EXPECT_EQ(zero.times_finished_this_tick(), 1u);
    EXPECT_EQ(zero.elapsed(), Duration::ZERO);

    // Wraps beyond what the count can hold are clamped, not wrapped.
    Timer tiny(Duration(0u, 1u), TimerMode::Repeating);
    tiny.tick(Duration::from_secs(10u));
    // Ten seconds hold 10000000000 wraps of 1 ns, more than the 4294967295 that a 32-bit count can
    // hold.
    EXPECT_EQ(tiny.times_finished_this_tick(), UINT32_MAX);
    // The remainder is still taken from the full time: ten seconds is a whole number of
    // nanoseconds, so nothing is left over.
    EXPECT_EQ(tiny.elapsed(), Duration::ZERO);
}

}  // namespace
