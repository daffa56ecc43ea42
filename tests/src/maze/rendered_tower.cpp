// The tower as the player climbs it, drawn by the real renderer: once the view has settled,
// culling leaves out only what cannot show, so frames with and without it are the same to the
// pixel.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/render_context.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/time_plugin.hpp"
#include "engine/visibility/culling.hpp"

#include "src/floor/components.hpp"
#include "src/player/components.hpp"
#include "tests/common/rendered_game.hpp"

namespace {

using spirewalk::floor::components::Floor;
using spirewalk::floor::components::FloorYTarget;

class RenderedTower : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.reach_title()) << "the title screen never showed";
        ASSERT_TRUE(game.start_run()) << "the first floor and the player were not placed";
    }

    std::uint8_t floor_number() { return game.world().get<Floor>(game.current_floor())->number; }

    bool floors_moving() {
        return game.world().query<engine::Entity, engine::With<FloorYTarget>>().count() > 0;
    }

    // Stands the player on the end tile, presses E and steps until the next floor has arrived.
    bool climb() {
        const std::uint8_t from = floor_number();
        game.world()
            .get_mut<spirewalk::player::components::CurrentPosition>(game.player())
            ->write()
            .position = game.floor_config().end_pos;
        game.press({engine::KeyCode::E});
        game.step();
        game.release({engine::KeyCode::E});
        for (int frame = 0; frame < 1200; ++frame) {
            game.step();
            if (floor_number() == from + 1 && !floors_moving()) {
                return true;
            }
        }
        return false;
    }

    void set_frame_time(float seconds) {
        game.world().insert_resource(
            engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(seconds)));
    }

    const engine::RenderStats& stats() {
        return game.world().resource<engine::RenderContext>().renderer().stats();
    }

    test_support::RenderedGame game;
};

TEST_F(RenderedTower, FramesWithAndWithoutCullingMatchOnceTheViewHasSettled) {
    for (const std::uint8_t floor : {1, 5, 10}) {
        while (floor_number() < floor) {
            ASSERT_TRUE(climb()) << "the climb from floor " << int{floor_number()}
                                 << " never ended";
        }
        SCOPED_TRACE("floor " + std::to_string(floor));
        // The clock stands still while frames are compared, so that the timers on screen do
        // not change between them; a frame or two lets last frame's occlusion answers catch
        // up with the view.
        set_frame_time(0.0f);
        game.step(2);
        const engine::Screenshot culled = game.frame();
        const std::uint64_t culled_instances = stats().instances;

        game.world().insert_resource(engine::Culling::none());
        const engine::Screenshot everything = game.frame();
        const std::uint64_t all_instances = stats().instances;
        game.world().insert_resource(engine::Culling{});

        const std::string name = "tower_floor" + std::to_string(floor);
        if (culled.rgba != everything.rgba) {
            test_support::save_artifact(culled, name + "_culled.png");
            test_support::save_artifact(everything, name + "_everything.png");
        }
        EXPECT_TRUE(culled.rgba == everything.rgba) << "see " << name << "_*.png";
        if (floor >= 5) {
            EXPECT_LT(culled_instances, all_instances) << "nothing was culled";
        }

        // Switching culling back on draws the same frame again.
        game.step(2);
        EXPECT_TRUE(game.frame().rgba == everything.rgba);
        set_frame_time(1.0f / 60.0f);
    }
}

}  // namespace
