// One run after another in the whole game as the program builds it: a climb, a pause, a
// return to the title screen and a new run. The statistics start afresh with each run, because
// their reset shares the entry schedule and guard of the real set-up; the highest floor is kept.
#include <gtest/gtest.h>

#include "engine/input/key_code.hpp"
#include "engine/transform/transform.hpp"

#include "src/floor/components.hpp"
#include "src/floor/resources.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "src/screens/screen.hpp"
#include "src/stats/resources.hpp"
#include "tests/common/rendered_game.hpp"

namespace {

using spirewalk::screens::Screen;

class NewRun : public ::testing::Test {
  protected:
    std::uint8_t highest() {
        return game.world().resource<spirewalk::floor::resources::HighestFloor>().number;
    }
    std::uint64_t score() {
        return game.world().resource<spirewalk::stats::resources::Score>().value;
    }
    float total_secs() {
        return game.world()
            .resource<spirewalk::stats::resources::TotalTimer>()
            .timer.elapsed_secs();
    }
    float floor_secs() {
        return game.world()
            .resource<spirewalk::stats::resources::FloorTimer>()
            .timer.elapsed_secs();
    }
    std::uint8_t current_number() {
        return game.world().get<spirewalk::floor::components::Floor>(game.current_floor())->number;
    }
    bool floors_moving() {
        return !game.world()
                    .query<engine::Entity,
                           engine::With<spirewalk::floor::components::FloorYTarget>>()
                    .is_empty();
    }
    void go(Screen screen) {
        game.world().resource_mut<engine::NextState<Screen>>().write().set(screen);
        game.step(2);
    }
    // Stands the player on the current floor's end tile and presses E there, then waits until
    // the floors are at rest again.
    void climb() {
        const gridloom::HexCoord end = game.floor_config().end_pos;
        const auto [x, z] =
            spirewalk::maze::components::hex_to_world(game.floor_config().layout, end);
        game.world().insert(game.player(), spirewalk::player::components::CurrentPosition{end});
        engine::Transform& transform =
            game.world().get_mut<engine::Transform>(game.player())->write();
        transform.translation.x = x;
        transform.translation.z = z;
        game.press({engine::KeyCode::E});
        game.step(3);
        game.release({engine::KeyCode::E});
        for (int i = 0; i < 400 && floors_moving(); ++i) {
            game.step();
        }
    }

    test_support::RenderedGame game;
};

TEST_F(NewRun, StatisticsStartAfreshAndTheHighestFloorIsKept) {
    ASSERT_TRUE(game.reach_title());
    ASSERT_TRUE(game.start_run());
    game.step(30);
    climb();
    ASSERT_EQ(current_number(), 2);
    ASSERT_EQ(highest(), 2);
    const std::uint64_t points = score();
    EXPECT_GT(points, 0u);
    game.step(30);

    // Pausing and resuming keeps the run and its figures.
    const float total_before_pause = total_secs();
    go(Screen::Pause);
    go(Screen::Gameplay);
    EXPECT_EQ(score(), points);
    EXPECT_GE(total_secs(), total_before_pause);
    EXPECT_EQ(current_number(), 2);

    ASSERT_TRUE(game.leave_run());
    EXPECT_EQ(highest(), 2);
    ASSERT_TRUE(game.start_run());
    EXPECT_EQ(highest(), 2) << "the highest floor outlives the run";
    EXPECT_EQ(current_number(), 1);
    EXPECT_EQ(score(), 0u);
    // The entry frame and the one after it: at most two frames' time.
    EXPECT_LE(total_secs(), 2.0f / 60.0f + 1e-4f);
    EXPECT_LE(floor_secs(), 2.0f / 60.0f + 1e-4f);
}

}  // namespace
