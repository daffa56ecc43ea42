// Points for a finished floor: the formula at its worked values and boundaries, and when the
// score system adds them.
#include "src/stats/systems/score.hpp"

#include <cstdint>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "tests/src/stats/stats_app.hpp"

namespace {

using spirewalk::stats::systems::score::floor_points;
using stats_test::Score;
using stats_test::StatsApp;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct PointsCase {
    std::uint8_t highest;
    float floor_secs;
    std::uint64_t points;

    friend void PrintTo(const PointsCase& c, std::ostream* out) {
        *out << "h=" << int{c.highest} << " t=" << c.floor_secs;
    }
};

class FloorPoints : public testing::TestWithParam<PointsCase> {};

TEST_P(FloorPoints, MatchTheExpectedValue) {
    const PointsCase& c = GetParam();
    EXPECT_EQ(floor_points(c.highest, c.floor_secs), c.points);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, FloorPoints,
                         testing::Values(PointsCase{2, 10.0f, 344}, PointsCase{2, 5.0f, 689},
                                         PointsCase{2, 20.0f, 172}, PointsCase{2, 100.0f, 68},
                                         PointsCase{3, 5.0f, 1289}, PointsCase{3, 11.5f, 560},
                                         PointsCase{10, 30.0f, 1743},
                                         PointsCase{255, 100.0f, 451280}));

INSTANTIATE_TEST_SUITE_P(
    Boundaries, FloorPoints,
    testing::Values(
        // Five times the expected time is exactly the lower bound; beyond it nothing drops.
        PointsCase{2, 50.0f, 68}, PointsCase{2, 1.0e6f, 68},
        // Just over the expected time leaves the ratio just under 1.
        PointsCase{2, 10.000001f, 344},
        // A floor time of 0 makes the ratio infinite and the points saturate.
        PointsCase{2, 0.0f, kMax}, PointsCase{1, 0.0f, kMax},
        // Highest floor 0 counts as floor 1: expected 8.5 s, factor 1, ratio 0.85.
        PointsCase{0, 10.0f, 127}, PointsCase{1, 10.0f, 127}));

TEST(UpdateScore, AddsNothingForTheInsertionOrFramesWithoutATransition) {
    StatsApp stats;
    stats.step(40);
    EXPECT_EQ(stats.score(), 0u);
}

TEST(UpdateScore, FirstAscentAfterTenSecondsAddsTheFloorTimeBeforeTheRestart) {
    StatsApp stats(0.5f);
    stats.step(21);  // the first frame's delta is 0, then 20 half seconds
    ASSERT_FLOAT_EQ(stats.floor_secs(), 10.0f);

    stats.transition_to_highest(2);
    stats.step();
    EXPECT_EQ(stats.score(), 344u);
    EXPECT_FLOAT_EQ(stats.floor_secs(), 0.0f);

    stats.step(4);
    EXPECT_EQ(stats.score(), 344u) << "the mark is seen once";
}

TEST(UpdateScore, AWriteThatKeepsTheValueStillScores) {
    // A descent from floor 3 after 5 s: the highest floor stays 3 but is written.
    StatsApp stats(0.5f);
    stats.transition_to_highest(3);
    stats.step(1);
    const std::uint64_t before = stats.score();
    stats.step(10);
    ASSERT_FLOAT_EQ(stats.floor_secs(), 5.0f);

    stats.transition_to_highest(3);
    stats.step();
    EXPECT_EQ(stats.score() - before, 1289u);
}

TEST(UpdateScore, StopsAtTheLargestScoreInsteadOfWrappingAround) {
    StatsApp stats(0.5f);
    stats.step(21);
    stats.app.world().resource_mut<Score>().write().value = kMax - 100u;
    stats.transition_to_highest(2);
    stats.step();
    EXPECT_EQ(stats.score(), kMax);
}

}  // namespace
