// Walking between tile centres frame by frame: arrival, snapping, large frames, and a missing
// current floor.
#include "src/player/systems/movement.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/log/capture.hpp"

#include "tests/src/player/player_world.hpp"

using namespace test_support::player;
using engine::KeyCode;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementSpeed;
using spirewalk::player::components::MovementTarget;

namespace {

// Runs the player's system chain frame by frame with a fixed time step and checks how movement
// carries the capsule from one tile centre to the next. Walking builds the app, a floor and a
// player; the tests press keys or insert a target, step the app and compare transform, position
// and target. The transform reaches the centre first, and the following frame records the new
// position and clears the target. Without exactly one current floor nobody moves and a warning is
// logged.
constexpr const char* kMovementTarget = "spirewalk::player::systems::movement";
constexpr const char* kMovementWarning =
    "Failed to get maze configuration for current floor - cannot move player";

// Floor 1 with the start tile's side 0 open toward (1, 0), and a player there; the first,
// zero-length frame has already run.
class Walking : public ::testing::Test {
  protected:
    void SetUp() override { build(1.0f / 60.0f); }

    // Kept apart from SetUp so that a derived fixture can pick another frame length. Floor and
    // player are spawned before the step at the end, which uses up the zero-length frame.
    void build(float step) {
        add_player_chain(app, step);
        floor = spawn_current_floor(app.world(), floor_config({0, 0}, {3, 0}),
                                    maze_open_at({0, 0}, {0}));
        player = spawn_player(app.world(), {0, 0});
        test_support::step(app);
    }

    const engine::Transform& transform() { return *app.world().get<engine::Transform>(player); }
    HexCoord position() { return app.world().get<CurrentPosition>(player)->position; }
    std::optional<HexCoord> target() { return app.world().get<MovementTarget>(player)->target; }
    // Distance in the ground plane; height is left out because the tests check it by itself.
    float distance_to(float x, float z) {
        return std::hypot(x - transform().translation.x, z - transform().translation.z);
    }

    engine::App app;
    engine::Entity floor;
    engine::Entity player;
};

}  // namespace

TEST_F(Walking, OneStepTakesSevenFramesAndIsRecordedInTheEighth) {
    // Centre of tile (1, 0). From the origin it is sqrt(81 + 27) = 10.392304 away, and at speed
    // 100 a 1/60 s frame covers 1.6666667.
    const float target_x = 9.0f;
    const float target_z = -5.196152f;
    test_support::keys(app).press(KeyCode::S);
    test_support::keys(app).press(KeyCode::D);
    test_support::step(app);
    // Released so that no further step starts once this one has arrived.
    test_support::keys(app).release_all();
    ASSERT_EQ(target(), (HexCoord{1, 0}));
    // The step starts and is walked in the same frame.
    EXPECT_NEAR(distance_to(target_x, target_z), 10.392304f - 1.6666667f, 1e-4f);

    for (int frame = 2; frame <= 6; ++frame) {
        test_support::step(app);
        EXPECT_NEAR(distance_to(target_x, target_z), 10.392304f - frame * 1.6666667f, 1e-4f)
            << "frame " << frame;
        EXPECT_EQ(target(), (HexCoord{1, 0}));
    }
    // Six frames cover 10.0, which leaves less than one more frame's walk.
    EXPECT_NEAR(distance_to(target_x, target_z), 0.392304f, 1e-4f);

    // Seventh frame: the step would overshoot, so the capsule is put on the centre, but the
    // arrival waits.
    test_support::step(app);
    EXPECT_FLOAT_EQ(transform().translation.x, target_x);
    EXPECT_FLOAT_EQ(transform().translation.z, target_z);
    EXPECT_EQ(position(), (HexCoord{0, 0}));
    EXPECT_EQ(target(), (HexCoord{1, 0}));

    test_support::step(app);
    EXPECT_EQ(position(), (HexCoord{1, 0}));
    EXPECT_EQ(target(), std::nullopt);
    EXPECT_FLOAT_EQ(transform().translation.x, target_x);
    EXPECT_FLOAT_EQ(transform().translation.z, target_z);
    EXPECT_EQ(transform().translation.y, kPlayerY);
}

TEST_F(Walking, HeightNeverChangesAndAHeldKeyRestsOneFrameAtEachCentre) {
    // (0,0) -> (1,0) -> (2,0), both by side 0 with S and D held.
    app.world().insert(floor, [] {
        gridloom::maze::Maze maze = maze_open_at({0, 0}, {0});
        gridloom::maze::remove_wall(maze, {1, 0}, HexDirection(0));
        return maze;
    }());
    test_support::keys(app).press(KeyCode::S);
    test_support::keys(app).press(KeyCode::D);
    for (int frame = 1; frame <= 8; ++frame) {
        test_support::step(app);
        EXPECT_EQ(transform().translation.y, kPlayerY) << "frame " << frame;
    }
    // The eighth frame recorded the arrival; only the ninth can start the next step.
    EXPECT_EQ(position(), (HexCoord{1, 0}));
    // Input runs before movement within a frame, so in the eighth it still found the old target
    // and could not set a new one.
    EXPECT_EQ(target(), std::nullopt);
    const glm::vec3 at_centre = transform().translation;
    test_support::step(app);
    EXPECT_EQ(target(), (HexCoord{2, 0}));
    // The bound is a little below the 1.6667 of a full frame, which shows that the ninth frame
    // both picks the step and walks it.
    EXPECT_GT(std::hypot(transform().translation.x - at_centre.x,
                         transform().translation.z - at_centre.z),
              1.6f);
    EXPECT_EQ(transform().translation.y, kPlayerY);
}

TEST_F(Walking, StandingPlayerStaysPut) {
    const engine::Transform before = transform();
    test_support::step(app, 5);
    EXPECT_EQ(transform(), before);
    EXPECT_EQ(position(), (HexCoord{0, 0}));
}

TEST_F(Walking, NoCurrentFloorWarnsEveryFrameAndMovesNobody) {
    engine::log::CaptureSink capture;
    // The player has somewhere to go, so standing still can only be the missing floor's doing.
    app.world().insert(player, MovementTarget{HexCoord{1, 0}});
    app.world().remove<spirewalk::floor::components::CurrentFloor>(floor);
    const engine::Transform before = transform();
    test_support::step(app, 3);
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kMovementTarget, kMovementWarning), 3u);
    EXPECT_EQ(transform(), before);

    // Two current floors are no better; a single one again and the walk resumes.
    app.world().insert(floor, spirewalk::floor::components::CurrentFloor{});
    // Now two floors carry the marker; the count rises from 3 to 4 and the player stays put.
    spawn_current_floor(app.world(), floor_config({0, 0}, {1, 1}), maze_open_at({0, 0}, {0}), 2);
    test_support::step(app);
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kMovementTarget, kMovementWarning), 4u);
    EXPECT_EQ(transform(), before);
}

TEST_F(Walking, WarnsAlsoWithoutAnyPlayer) {
    engine::log::CaptureSink capture;
    // With no player left, the warning has to depend on the floor alone.
    app.world().despawn(player);
    app.world().remove<spirewalk::floor::components::CurrentFloor>(floor);
    test_support::step(app);
    EXPECT_TRUE(capture.contains(engine::log::Level::Warn, kMovementTarget, kMovementWarning));
}

// Walking with the frame length taken from the parameter; overriding SetUp keeps the 1/60 s build
// from running as well.
class LargeFrames : public Walking, public ::testing::WithParamInterface<float> {
  protected:
    void SetUp() override { build(GetParam()); }
};

TEST_P(LargeFrames, EndExactlyOnTheTargetCentre) {
    app.world().insert(player, MovementTarget{HexCoord{1, 0}});
    const auto [tx, tz] = spirewalk::maze::components::hex_to_world({}, {1, 0});
    test_support::step(app);
    // Compared exactly: the capsule is placed on the computed centre, so no rounding from adding a
    // step may remain.
    EXPECT_EQ(transform().translation.x, tx);
    EXPECT_EQ(transform().translation.z, tz);
    EXPECT_EQ(transform().translation.y, kPlayerY);
    EXPECT_EQ(position(), (HexCoord{0, 0}));

    test_support::step(app);
    EXPECT_EQ(transform().translation.x, tx);
    EXPECT_EQ(transform().translation.z, tz);
    EXPECT_EQ(position(), (HexCoord{1, 0}));
    EXPECT_EQ(target(), std::nullopt);
}

// At speed 100 these frames cover 20, 100 and 3000, all beyond the 10.39 to the centre, so the
// first walking frame already snaps.
INSTANTIATE_TEST_SUITE_P(Deltas, LargeFrames, ::testing::Values(0.2f, 1.0f, 30.0f));

TEST(PlayerMovement, AStepThatExactlyCoversTheDistanceIsAddedAndRecordedNextFrame) {
    // Powers of two throughout: a 1/64 s frame at speed 128 walks exactly 2.0.
    engine::App app;
    add_player_chain(app, 1.0f / 64.0f);
    spawn_current_floor(app.world(), floor_config({0, 0}, {3, 0}), maze_open_at({0, 0}, {0}));
    const auto [tx, tz] = spirewalk::maze::components::hex_to_world({}, {1, 0});
    // Starts 4.0 short of the centre along x, which is two frames' walk, while the recorded tile
    // is still (0, 0).
    const engine::Entity player = app.world().spawn(
        spirewalk::player::components::Player{}, CurrentPosition{HexCoord{0, 0}},
        MovementSpeed{128.0f}, engine::Transform::from_xyz(tx - 4.0f, kPlayerY, tz));
    test_support::step(app);
    app.world().insert(player, MovementTarget{HexCoord{1, 0}});

    test_support::step(app);
    EXPECT_EQ(app.world().get<engine::Transform>(player)->translation.x, tx - 2.0f);
    test_support::step(app);
    // The remaining 2.0 equals one frame's walk, the boundary between adding a step and
    // overshooting. Landing on the centre is not yet an arrival: position and target change one
    // frame later.
    EXPECT_EQ(app.world().get<engine::Transform>(player)->translation.x, tx);
    EXPECT_EQ(app.world().get<engine::Transform>(player)->translation.z, tz);
    EXPECT_EQ(app.world().get<CurrentPosition>(player)->position, (HexCoord{0, 0}));
    EXPECT_EQ(app.world().get<MovementTarget>(player)->target, (HexCoord{1, 0}));

    test_support::step(app);
    EXPECT_EQ(app.world().get<CurrentPosition>(player)->position, (HexCoord{1, 0}));
    EXPECT_EQ(app.world().get<MovementTarget>(player)->target, std::nullopt);
}
