// The frame clock.
#include "engine/time/time.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Duration;
using engine::Time;

// Feeds frame deltas to Time and checks that advance_by() replaces the delta but adds to the
// elapsed total, so 16 ms and then 250 ms give a delta of 250 ms and a total of 266 ms.
TEST(Time, StartsAtZeroAndKeepsTheLastDeltaAndTheSum) {
    Time time;
    EXPECT_EQ(time.delta(), Duration::ZERO);
    EXPECT_EQ(time.delta_secs(), 0.0f);
    EXPECT_EQ(time.elapsed(), Duration::ZERO);

    time.advance_by(Duration::from_millis(16u));
    time.advance_by(Duration(0u, 250'000'000u));
    EXPECT_EQ(time.delta(), Duration(0u, 250'000'000u));
    EXPECT_EQ(time.delta_secs(), 0.25f);
    EXPECT_EQ(time.elapsed(), Duration(0u, 266'000'000u));
    EXPECT_EQ(time.elapsed_secs(), Duration(0u, 266'000'000u).as_secs_f32());

    time.advance_by(Duration::ZERO);
    EXPECT_EQ(time.delta(), Duration::ZERO);
    EXPECT_EQ(time.elapsed(), Duration(0u, 266'000'000u));
}

TEST(Time, ElapsedSaturates) {
    Time time;
    time.advance_by(Duration::MAX);
    time.advance_by(Duration::from_secs(1u));
    // The total stays clamped at MAX, while the delta still reports the last step unclamped.
    EXPECT_EQ(time.elapsed(), Duration::MAX);
    EXPECT_EQ(time.delta(), Duration::from_secs(1u));
}

}  // namespace
