// Duration: exact float conversion, the float read-back the game's timers rely on, saturation.
#include "engine/time/duration.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::Duration;

// Pins down Duration as whole seconds plus nanoseconds below one second. A table of named cases
// drives the float conversion, and the plain tests after it cover reading back as float,
// constructor carry, arithmetic and ordering. Results that would leave the range stop at ZERO or
// MAX instead of wrapping around.
struct FromF32Case {
    const char* name;
    float secs;
    std::uint64_t want_secs;
    std::uint32_t want_nanos;

    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const FromF32Case& c, std::ostream* out) { *out << c.name; }
};

class DurationFromSecsF32 : public testing::TestWithParam<FromF32Case> {};

// Both parts are compared as integers, so an error of a single nanosecond fails. For 1.8f the
// fraction .79999995231... must give 799999952, cut off rather than rounded.
TEST_P(DurationFromSecsF32, ConvertsTheFloatsExactValueTruncatingToNanoseconds) {
    const FromF32Case& c = GetParam();
    const Duration d = Duration::from_secs_f32(c.secs);
    EXPECT_EQ(d.secs(), c.want_secs);
    EXPECT_EQ(d.subsec_nanos(), c.want_nanos);
}

// The lambda at the end turns each case name into part of the test name, so names must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, DurationFromSecsF32,
    testing::Values(
        // 1.8f is 1.79999995231628418 exactly.
        FromF32Case{"splash_length", 1.8f, 1u, 799'999'952u},
        // 0.1f is 0.100000001490116119.
        FromF32Case{"tenth", 0.1f, 0u, 100'000'001u},
        // 2.7f is 2.70000004768371582.
        FromF32Case{"above_the_decimal", 2.7f, 2u, 700'000'047u},
        FromF32Case{"whole", 3.0f, 3u, 0u}, FromF32Case{"half", 0.5f, 0u, 500'000'000u},
        FromF32Case{"zero", 0.0f, 0u, 0u}, FromF32Case{"negative_zero", -0.0f, 0u, 0u},
        FromF32Case{"negative", -1.5f, 0u, 0u},
        // Less than a nanosecond truncates to zero.
        FromF32Case{"below_a_nanosecond", 1.0e-10f, 0u, 0u},
        FromF32Case{"subnormal", std::numeric_limits<float>::denorm_min(), 0u, 0u},
        // 16777217 is not a float: the nearest is 16777216.
        FromF32Case{"beyond_float_precision", 16'777'217.0f, 16'777'216u, 0u},
        // The largest float below 2^64: 2^64 - 2^40.
        FromF32Case{"largest_in_range", 18'446'742'974'197'923'840.0f, 18'446'742'974'197'923'840u,
                    0u}),
    [](const testing::TestParamInfo<FromF32Case>& info) { return std::string(info.param.name); });

TEST(Duration, FromSecsF32SaturatesOutOfRangeAndRejectsNan) {
    // 2^64 is the first whole number of seconds that does not fit the 64-bit seconds field.
    EXPECT_EQ(Duration::from_secs_f32(18'446'744'073'709'551'616.0f), Duration::MAX);  // 2^64
    EXPECT_EQ(Duration::from_secs_f32(std::numeric_limits<float>::max()), Duration::MAX);
    EXPECT_EQ(Duration::from_secs_f32(std::numeric_limits<float>::infinity()), Duration::MAX);
    EXPECT_EQ(Duration::from_secs_f32(-std::numeric_limits<float>::infinity()), Duration::ZERO);
    // NaN compares false with every bound, so a range check alone does not settle it; the expected
    // result is zero.
    EXPECT_EQ(Duration::from_secs_f32(std::numeric_limits<float>::quiet_NaN()), Duration::ZERO);
}

TEST(Duration, AsSecsF32DividesNanosThenAddsSeconds) {
    // Rounded step by step: the nanoseconds to a float, divided, then the seconds added.
    const Duration d(1u, 799'999'952u);
    // Repeats the conversion in the same order because the comparison is exact. 799999952 is not a
    // float, since floats of that size lie 64 apart, and it becomes 799999936 before the division.
    const float want = static_cast<float>(799'999'952u) / 1.0e9f + 1.0f;
    EXPECT_EQ(d.as_secs_f32(), want);
    // The nanoseconds truncated from 1.8f still read back as exactly 1.8f.
    EXPECT_EQ(d.as_secs_f32(), 1.8f);

    // Where the order matters: large seconds swallow the fraction entirely.
    EXPECT_EQ(Duration(16'777'216u, 600'000'000u).as_secs_f32(), 16'777'216.0f);
    // UINT64_MAX has no exact float and rounds up to 2^64, a value that from_secs_f32() turns back
    // into MAX.
    EXPECT_EQ(Duration::MAX.as_secs_f32(), 18'446'744'073'709'551'616.0f);
    EXPECT_EQ(Duration::ZERO.as_secs_f32(), 0.0f);
    EXPECT_DOUBLE_EQ(Duration(2u, 250'000'000u).as_secs_f64(), 2.25);
}

TEST(Duration, ConstructorsNormaliseNanoseconds) {
    // 2500000000 nanoseconds hold two whole seconds, so the seconds go from 1 to 3 and 500000000
    // remain.
    EXPECT_EQ(Duration(1u, 2'500'000'000u), Duration(3u, 500'000'000u));
    // The carry has no room in the full seconds field, so the result is clamped instead of
    // wrapping to zero seconds.
    EXPECT_EQ(Duration(UINT64_MAX, 1'000'000'000u), Duration::MAX);
    EXPECT_EQ(Duration::from_millis(1'801u), Duration(1u, 801'000'000u));
    EXPECT_EQ(Duration::from_nanos(3'000'000'007u), Duration(3u, 7u));
    EXPECT_EQ(Duration::from_secs(7u), Duration(7u, 0u));
    EXPECT_EQ(Duration::MAX.secs(), UINT64_MAX);
    EXPECT_EQ(Duration::MAX.subsec_nanos(), 999'999'999u);
    EXPECT_TRUE(Duration::ZERO.is_zero());
}

TEST(Duration, AdditionCarriesAndSaturates) {
    // The nanoseconds add up to 1200000000, which carries one second and leaves 200000000.
    EXPECT_EQ(Duration(1u, 600'000'000u) + Duration(0u, 600'000'000u), Duration(2u, 200'000'000u));
    EXPECT_EQ(Duration::MAX + Duration(0u, 1u), Duration::MAX);
    // Lands exactly on MAX without a carry, the last sum that still fits.
    EXPECT_EQ(Duration(UINT64_MAX, 999'999'998u) + Duration(0u, 1u), Duration::MAX);
    // Here the nanoseconds reach 1100000000, and it is their carry that overflows the seconds.
    EXPECT_EQ(Duration(UINT64_MAX, 500'000'000u) + Duration(0u, 600'000'000u), Duration::MAX);
    // The seconds overflow by themselves: 2^64 - 2 plus 2 is 2^64.
    EXPECT_EQ(Duration(UINT64_MAX - 1u, 0u) + Duration(2u, 0u), Duration::MAX);
    Duration d = Duration::MAX;
    d += Duration::MAX;
    EXPECT_EQ(d, Duration::MAX);
}

TEST(Duration, SubtractionBorrowsAndStopsAtZero) {
    // 100000000 is less than 200000000, so one second is borrowed: 1100000000 - 200000000 leaves
    // 900000000, and the seconds drop to 1.
    EXPECT_EQ(Duration(2u, 100'000'000u) - Duration(0u, 200'000'000u), Duration(1u, 900'000'000u));
    // The seconds are equal and only the nanoseconds would go negative, so a check of the seconds
    // alone would miss this case.
    EXPECT_EQ(Duration(1u, 0u) - Duration(1u, 1u), Duration::ZERO);
    EXPECT_EQ(Duration(1u, 0u) - Duration(5u, 0u), Duration::ZERO);
    EXPECT_EQ(Duration(3u, 5u) - Duration(3u, 5u), Duration::ZERO);
}

TEST(Duration, OrdersBySecondsThenNanoseconds) {
    EXPECT_LT(Duration(1u, 999'999'999u), Duration(2u, 0u));
    EXPECT_LT(Duration(2u, 0u), Duration(2u, 1u));
    EXPECT_GT(Duration::MAX, Duration(UINT64_MAX, 999'999'998u));
    EXPECT_EQ(Duration::from_millis(1'500u), Duration(1u, 500'000'000u));
}

}  // namespace
