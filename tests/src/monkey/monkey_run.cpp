// Whole games played by the monkey: the rules hold over every frame of every seed, the seeds
// between them reach deep play, the game as the binary builds it (window and renderer
// included) keeps them too, and a seed replays the same run.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/common/monkey.hpp"
#include "tests/common/rendered_game.hpp"
#include "tests/common/windowless_game.hpp"

namespace {

using test_support::Monkey;
using test_support::MonkeyReport;

// The sanitizer build plays fewer frames.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 4;
#else
constexpr int kScale = 1;
#endif

MonkeyReport play_windowless(std::uint64_t seed, int frames) {
    engine::App app;
    test_support::add_windowless_game(app);
    return Monkey(app, seed).run(frames);
}

TEST(MonkeyRun, KeepsTheRulesOverWholeGamesThatReachDeepPlay) {
    constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    MonkeyReport total;
    for (std::uint64_t seed : kSeeds) {
        const MonkeyReport report = play_windowless(seed, 5000 / kScale);
        EXPECT_FALSE(report.failure) << describe(report);
        total.games += report.games;
        total.pauses += report.pauses;
        total.ascents += report.ascents;
        total.descents += report.descents;
        total.deepest_floor = std::max(total.deepest_floor, report.deepest_floor);
    }
    // Otherwise the rules were only ever checked near the start of a run.
    const int seeds = static_cast<int>(std::size(kSeeds));
    EXPECT_GT(total.games, seeds) << "too few games were played again after the first";
    EXPECT_GT(total.pauses, seeds);
    EXPECT_GT(total.ascents, seeds);
    EXPECT_GT(total.descents, seeds / 4);
    EXPECT_GE(total.deepest_floor, 4);
}

TEST(MonkeyRun, KeepsTheRulesInTheGameAsTheBinaryBuildsIt) {
    test_support::RenderedGame game;
    const MonkeyReport report = Monkey(game.app(), 20).run(1200 / kScale);
    EXPECT_FALSE(report.failure) << describe(report);
    EXPECT_GE(report.games, 1);
}

TEST(MonkeyRun, ASeedReplaysTheSameRun) {
    const MonkeyReport first = play_windowless(7, 3000 / kScale);
    const MonkeyReport second = play_windowless(7, 3000 / kScale);
    ASSERT_FALSE(first.failure) << describe(first);
    EXPECT_EQ(first.fingerprint, second.fingerprint) << describe(first) << "\n" << describe(second);
    EXPECT_EQ(first.ascents, second.ascents);
    EXPECT_EQ(first.games, second.games);
    EXPECT_NE(first.fingerprint, play_windowless(8, 3000 / kScale).fingerprint)
        << "another seed played the same run";
}

}  // namespace
