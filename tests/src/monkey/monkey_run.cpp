// Whole games played by the monkey: the rules hold over every frame of every seed, the seeds
// between them reach deep play, the game as the binary builds it (window and renderer
// included) keeps them too, and a seed replays the same run.
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/common/monkey.hpp"
#include "tests/common/rendered_game.hpp"
#include "tests/common/windowless_game.hpp"

namespace {

using test_support::Monkey;
using test_support::MonkeyReport;

// The sanitizer build plays fewer seeds for fewer frames.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 2;
constexpr std::uint64_t kSeeds = 4;
#else
constexpr int kScale = 1;
constexpr std::uint64_t kSeeds = 12;
#endif

MonkeyReport play_windowless(std::uint64_t seed, int frames) {
    engine::App app;
    test_support::add_windowless_game(app);
    return Monkey(app, seed).run(frames);
}

TEST(MonkeyRun, KeepsTheRulesOverWholeGamesThatReachDeepPlay) {
    MonkeyReport total;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const MonkeyReport report = play_windowless(seed, 5000 / kScale);
        EXPECT_FALSE(report.failure) << describe(report);
        total.games += report.games;
        total.pauses += report.pauses;
        total.ascents += report.ascents;
        total.descents += report.descents;
        total.deepest_floor = std::max(total.deepest_floor, report.deepest_floor);
    }
    // Otherwise the rules were only ever checked near the start of a run.
    const int seeds = static_cast<int>(kSeeds);
    EXPECT_GT(total.games, seeds) << "too few games were played again after the first";
    EXPECT_GT(total.pauses, seeds);
    EXPECT_GT(total.ascents, seeds);
    EXPECT_GE(total.descents, seeds / 2);
    EXPECT_GE(total.deepest_floor, 3);
}

// The binary's own composition, window and renderer included, plays the same run as the
// windowless one the other tests use.
TEST(MonkeyRun, KeepsTheRulesInTheGameAsTheBinaryBuildsIt) {
    constexpr std::uint64_t kSeed = 41;
    constexpr int kRenderedFrames = 1200;
    MonkeyReport rendered;
    {
        test_support::RenderedGame game;
        rendered = Monkey(game.app(), kSeed).run(kRenderedFrames);
    }
    EXPECT_FALSE(rendered.failure) << describe(rendered);
    EXPECT_GE(rendered.games, 1);
    EXPECT_GE(rendered.ascents, 1);
    const MonkeyReport windowless = play_windowless(kSeed, kRenderedFrames);
    EXPECT_EQ(rendered.fingerprint, windowless.fingerprint)
        << "the game without its window plays otherwise:\n"
        << describe(rendered) << "\n"
        << describe(windowless);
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
