// The floor and total timers: advancing in gameplay only, the floor timer's restart on the
// highest-floor change mark, and the reset when a new run begins.
#include <gtest/gtest.h>

#include "engine/time/duration.hpp"

#include "tests/src/stats/stats_app.hpp"

namespace {

using spirewalk::screens::gameplay::GameplayInitialized;
using stats_test::FloorTimer;
using stats_test::Score;
using stats_test::Screen;
using stats_test::StatsApp;
using stats_test::TotalTimer;

TEST(Timers, StartAsStopwatchesThatNeverFinish) {
    StatsApp stats;
    for (const engine::Timer& timer : {stats.app.world().resource<FloorTimer>().timer,
                                       stats.app.world().resource<TotalTimer>().timer}) {
        EXPECT_EQ(timer.mode(), engine::TimerMode::Once);
        EXPECT_EQ(timer.duration(), engine::Duration::MAX);
        EXPECT_EQ(timer.elapsed(), engine::Duration::ZERO);
        EXPECT_FALSE(timer.finished());
        EXPECT_FALSE(timer.paused());
    }
    EXPECT_EQ(stats.score(), 0u);
}

TEST(Timers, BothAdvanceByTheFrameDelta) {
    StatsApp stats(0.25f);
    stats.step(9);  // the first frame's delta is 0
    EXPECT_FLOAT_EQ(stats.floor_secs(), 2.0f);
    EXPECT_FLOAT_EQ(stats.total_secs(), 2.0f);
}

TEST(Timers, FloorTimerRestartsOnTheChangeMarkAlsoWhenTheValueStays) {
    StatsApp stats(0.5f);
    stats.step(7);
    ASSERT_FLOAT_EQ(stats.floor_secs(), 3.0f);

    stats.transition_to_highest(1);
    stats.step();
    EXPECT_FLOAT_EQ(stats.floor_secs(), 0.0f) << "the frame's delta is discarded";
    EXPECT_FLOAT_EQ(stats.total_secs(), 3.5f);

    stats.step(2);
    EXPECT_FLOAT_EQ(stats.floor_secs(), 1.0f);
    EXPECT_FLOAT_EQ(stats.total_secs(), 4.5f);
}

TEST(Timers, TheFirstRunRestartsTheFloorTimerButNotTheTotalTimer) {
    // A resumed run: the set-up guard is present, so nothing resets on entry.
    StatsApp stats(0.5f);
    stats.app.insert_resource(GameplayInitialized{true});
    stats.app.world().resource_mut<FloorTimer>().write().timer.tick(engine::Duration::from_secs(4));
    stats.app.world().resource_mut<TotalTimer>().write().timer.tick(engine::Duration::from_secs(9));

    stats.step();
    EXPECT_FLOAT_EQ(stats.floor_secs(), 0.0f);
    EXPECT_FLOAT_EQ(stats.total_secs(), 9.0f);
}

TEST(Timers, StandStillWhilePaused) {
    StatsApp stats(0.5f);
    stats.step(5);
    stats.request(Screen::Pause);
    stats.step();  // the pause is entered before this frame's update
    const float floor = stats.floor_secs();
    const float total = stats.total_secs();

    stats.step(20);
    EXPECT_FLOAT_EQ(stats.floor_secs(), floor);
    EXPECT_FLOAT_EQ(stats.total_secs(), total);
}

TEST(Timers, ResumingKeepsTheRunAndANewRunClearsIt) {
    StatsApp stats(0.5f);
    stats.app.insert_resource(GameplayInitialized{true});
    stats.step(5);
    stats.app.world().resource_mut<Score>().write().value = 500;
    stats.request(Screen::Pause);
    stats.step();
    stats.request(Screen::Gameplay);
    stats.step();
    EXPECT_EQ(stats.score(), 500u);
    EXPECT_FLOAT_EQ(stats.total_secs(), 2.5f);

    // Back on the title screen the guard is removed; the next entry starts a new run.
    stats.request(Screen::Title);
    stats.app.world().remove_resource<GameplayInitialized>();
    stats.step();
    stats.request(Screen::Gameplay);
    stats.step();
    EXPECT_EQ(stats.score(), 0u);
    EXPECT_FLOAT_EQ(stats.floor_secs(), 0.5f);
    EXPECT_FLOAT_EQ(stats.total_secs(), 0.5f);
}

}  // namespace
