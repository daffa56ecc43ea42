// Floor transitions frame by frame: ascending to a new floor, descending, returning to a floor
// that exists, requests while the floors move, speed, large frames and pausing.
#include <cmath>

#include <gtest/gtest.h>

#include "gridloom/maze.hpp"

#include "src/player/components.hpp"
#include "tests/src/floor/tower.hpp"

using engine::Visibility;
using spirewalk::floor::events::TransitionFloor;
using spirewalk::screens::Screen;
using test_support::floor::Tower;

namespace {

// At 60 frames a second this is about 1.667 units. It serves as the expected height change of one
// frame in the tests that run at the default frame length with no player-specific speed.
constexpr float kFrameStep = 100.0f / 60.0f;  // units per frame at speed 100

// Drives a tower built with the default frame length. Tests queue requests with send, advance the
// app by frames and then read heights, targets, visibility and the current floor, so each
// expectation describes the state after the last completed frame.
class Transitions : public Tower {
  protected:
    void SetUp() override { build(); }

    // From rest on floor `from`, one request and the frames until the tower rests again.
    void transition(TransitionFloor request) {
        // One frame has to pass between the request and the wait: until it is handled no floor has
        // a target, and the tower would still count as resting.
        send(request);
        step_frames();
        step_until_rest();
    }
};

}  // namespace

// Follows one ascent through its whole life: the frame of the request, the halfway point, the
// arrival and some idle frames after it.
TEST_F(Transitions, AscentToANewFloor) {
    // Copied before any frame runs, so the later comparisons use floor 1 as it was before the
    // ascent.
    const spirewalk::maze::components::MazeConfig first = config(1);
    send(TransitionFloor::Ascend);
    step_frames();

    // The frame of the request: floor 2 exists, both floors have targets and have taken their
    // first step, and the current-floor marker is already on floor 2.
    ASSERT_EQ(floor_count(), 2u);
    const auto& second = config(2);
    EXPECT_EQ(second.radius, 5);
    // The new floor starts on the tile where the old one ends, so a player standing on the end
    // tile is on the start tile of the next maze.
    EXPECT_EQ(second.start_pos, first.end_pos);
    EXPECT_NE(second.end_pos, second.start_pos);
    // The end tile lies at most 4 from the centre, one less than the radius of 5.
    EXPECT_LE(second.end_pos.length(), 4);
    EXPECT_EQ(second.layout, first.layout);
    EXPECT_NE(second.seed, first.seed);
    EXPECT_EQ(highest(), 2);
    // The change mark lasts for this frame only; the same check turns false further down, while
    // the floors are still moving.
    EXPECT_TRUE(highest_changed_last_frame());
    EXPECT_EQ(current(), 2);
    ASSERT_NE(target(1), nullptr);
    ASSERT_NE(target(2), nullptr);
    // Both floors travel 200 units, floor 1 from 0 to -200 and floor 2 from 200 to 0. At 100 units
    // a second that takes 2 s, or 120 frames.
    EXPECT_EQ(target(1)->y, -200.0f);
    EXPECT_EQ(target(2)->y, 0.0f);
    EXPECT_NEAR(height(1), -kFrameStep, 1e-4f);
    EXPECT_NEAR(height(2), 200.0f - kFrameStep, 1e-4f);
    EXPECT_EQ(visibility(1), Visibility::Visible);
    EXPECT_EQ(visibility(2), Visibility::Visible);
    // The request, then the new floor's own announcement.
    EXPECT_EQ(observed().requests,
              (std::vector<TransitionFloor>{TransitionFloor::Ascend, TransitionFloor::Ascend}));

    // One second in, halfway.
    step_frames(59);
    // 1 + 59 frames of 100/60 units make 100 units. The tolerance is wider than after the first
    // frame because rounding adds up over sixty steps.
    EXPECT_NEAR(height(1), -100.0f, 1e-3f);
    EXPECT_NEAR(height(2), 100.0f, 1e-3f);
    EXPECT_FALSE(highest_changed_last_frame());

    // Two seconds of movement; the targets go in the run after the arrival.
    const int more = step_until_rest();
    // 60 frames are already done, so the sum counts from the request. Movement needs 120, removing
    // the targets takes one more run, and rounding may cost another, hence the range up to 122.
    EXPECT_GE(60 + more, 120);
    EXPECT_LE(60 + more, 122);
    // Compared exactly, unlike the heights on the way: arrival must land on the target itself and
    // not on a sum of rounded steps.
    EXPECT_EQ(height(1), -200.0f);
    EXPECT_EQ(height(2), 0.0f);

    // The announcement expired unread: nothing else happens.
    step_frames(10);
    // Had the announcement been taken as a second request, a third floor would exist by now and
    // the tower would be moving again.
    EXPECT_FALSE(any_moving());
    EXPECT_EQ(floor_count(), 2u);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(height(2), 0.0f);
    EXPECT_EQ(visibility(1), Visibility::Visible);
}

TEST_F(Transitions, DescentHidesTheFloorLeftAtOnce) {
    transition(TransitionFloor::Ascend);
    // Counted at rest with both floors present, so an unchanged total after the descent shows that
    // the floor left behind is hidden and not despawned.
    const std::size_t entities = app.world().entity_count();

    send(TransitionFloor::Descend);
    step_frames();
    EXPECT_EQ(current(), 1);
    // Hidden in the frame of the request, although floor 2 still has its whole way from 0 up to
    // 200 ahead of it.
    EXPECT_EQ(visibility(2), Visibility::Hidden);
    EXPECT_EQ(visibility(1), Visibility::Visible);
    // The number stays at 2 while the change mark is set all the same, so the mark tells that a
    // transition began and not that a new record was reached.
    EXPECT_EQ(highest(), 2);
    EXPECT_TRUE(highest_changed_last_frame());
    EXPECT_EQ(target(1)->y, 0.0f);
    EXPECT_EQ(target(2)->y, 200.0f);
    EXPECT_NEAR(height(1), -200.0f + kFrameStep, 1e-4f);

    const int frames = step_until_rest();
    // The added 1 is the frame that handled the request, which already moved the floors.
    EXPECT_GE(frames + 1, 120);
    EXPECT_LE(frames + 1, 122);
    EXPECT_EQ(height(1), 0.0f);
    EXPECT_EQ(height(2), 200.0f);
    EXPECT_EQ(app.world().entity_count(), entities) << "no floor is created or removed";
}

TEST_F(Transitions, ReturningToAFloorKeepsItsMaze) {
    transition(TransitionFloor::Ascend);
    transition(TransitionFloor::Ascend);
    ASSERT_EQ(floor_count(), 3u);
    // Taken by value, so the comparison after the return cannot end up comparing the component
    // with itself.
    const gridloom::maze::Maze maze = *app.world().get<gridloom::maze::Maze>(root(3));
    const spirewalk::maze::components::MazeConfig third = config(3);

    // Both ascents created a floor and so logged a request and an announcement each. Clearing them
    // leaves the final comparison with what the descent and the return add.
    observed().requests.clear();
    send(TransitionFloor::Descend);
    step_frames();
    EXPECT_TRUE(highest_changed_last_frame());
    EXPECT_EQ(visibility(3), Visibility::Hidden);
    step_until_rest();
    EXPECT_EQ(current(), 2);
    // Every transition shifts all floors by 200, not just the two involved. Before this descent
    // they stood at -400, -200 and 0; now they are at -200, 0 and 200.
    EXPECT_EQ(height(2), 0.0f);
    EXPECT_EQ(height(3), 200.0f);
    EXPECT_EQ(height(1), -200.0f);
    EXPECT_EQ(visibility(1), Visibility::Visible);

    send(TransitionFloor::Ascend);
    step_frames();
    EXPECT_TRUE(highest_changed_last_frame());
    step_until_rest();
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(highest(), 3);
    EXPECT_EQ(floor_count(), 3u);
    EXPECT_EQ(*app.world().get<gridloom::maze::Maze>(root(3)), maze);
    EXPECT_EQ(config(3), third);
    EXPECT_EQ(visibility(3), Visibility::Visible);
    // Only the two requests: no floor announced itself again.
    EXPECT_EQ(observed().requests,
              (std::vector<TransitionFloor>{TransitionFloor::Descend, TransitionFloor::Ascend}));
}

TEST_F(Transitions, RequestsWhileTheFloorsMoveAreLost) {
    send(TransitionFloor::Ascend);
    // Half a second in, the floors have covered about 50 of their 200 units, so the descent
    // arrives in mid-move.
    step_frames(30);
    send(TransitionFloor::Descend);
    step_frames();
    EXPECT_FALSE(highest_changed_last_frame());
    step_until_rest();
    // The extra frames at rest would expose a request that was kept for later: it would start a
    // descent here and make floor 1 current again.
    step_frames(5);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(height(1), -200.0f);
    EXPECT_EQ(height(2), 0.0f);
    EXPECT_EQ(floor_count(), 2u);
}

TEST_F(Transitions, AtMostOneTransitionPerFrame) {
    send(TransitionFloor::Ascend);
    send(TransitionFloor::Ascend);
    send(TransitionFloor::Ascend);
    step_frames();
    // Every request was taken by the spawn side, but only one floor is new and one move started.
    EXPECT_EQ(floor_count(), 2u);
    EXPECT_EQ(highest(), 2);
    EXPECT_EQ(current(), 2);
    step_until_rest();
    // Surplus requests must not be carried over either; one left waiting would set the tower
    // moving towards a third floor in these frames.
    step_frames(5);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(height(1), -200.0f);
    EXPECT_EQ(height(2), 0.0f);
}

TEST_F(Transitions, PausingStopsTheFloorsWhereTheyAre) {
    send(TransitionFloor::Ascend);
    step_frames(10);
    // About -16.67 after ten frames. The exact comparison below also shows that the frame which
    // enters the pause does not move the floor any more.
    const float paused_at = height(1);
    app.world().resource<engine::NextState<Screen>>().set(Screen::Pause);
    step_frames(30);
    EXPECT_EQ(height(1), paused_at);
    EXPECT_EQ(current(), 2);
    // The target has to survive the pause, since it is what the floor continues towards on
    // resuming.
    EXPECT_NE(target(1), nullptr);

    app.world().resource<engine::NextState<Screen>>().set(Screen::Gameplay);
    step_frames();
    EXPECT_NEAR(height(1), paused_at - kFrameStep, 1e-4f);
    const int frames = step_until_rest();
    // 11 is the ten frames before the pause plus the first one after it. The 30 paused frames are
    // left out, so the whole move still takes its usual length.
    EXPECT_GE(11 + frames, 120);
    EXPECT_LE(11 + frames, 122);
    EXPECT_EQ(height(1), -200.0f);
}

TEST_F(Transitions, ThreeFloorsHideOnlyThoseAboveTheCurrentOne) {
    transition(TransitionFloor::Ascend);
    transition(TransitionFloor::Ascend);
    transition(TransitionFloor::Descend);
    transition(TransitionFloor::Descend);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(visibility(1), Visibility::Visible);
    EXPECT_EQ(visibility(2), Visibility::Hidden);
    EXPECT_EQ(visibility(3), Visibility::Hidden);
    // After two ascents the floors are at -400, -200 and 0. Each descent adds 200 to all three,
    // which gives 0, 200 and 400.
    EXPECT_EQ(height(1), 0.0f);
    EXPECT_EQ(height(2), 200.0f);
    EXPECT_EQ(height(3), 400.0f);
    EXPECT_EQ(highest(), 3);
}

TEST_F(Transitions, ADescentFromFloorOneMovesNothing) {
    // There is no floor below 1, so the request must leave no target, no new current floor and no
    // change mark.
    send(TransitionFloor::Descend);
    step_frames();
    EXPECT_FALSE(any_moving());
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(height(1), 0.0f);
    EXPECT_FALSE(highest_changed_last_frame());
    // The tower still answers the next request.
    send(TransitionFloor::Ascend);
    step_frames();
    EXPECT_EQ(current(), 2);
}

namespace {

// Uses ten-second frames: at 100 units a second a single step could cover 1000 units, far beyond
// the 200 a floor has to travel.
class LargeFrames : public Tower {
  protected:
    void SetUp() override { build(10.0f); }
};

}  // namespace

TEST_F(LargeFrames, AFloorLandsExactlyAndLosesItsTargetInTheNextRun) {
    send(TransitionFloor::Ascend);
    step_frames();
    // The step is cut off at the target; without that floor 1 would end up near -1000.
    EXPECT_EQ(height(1), -200.0f);
    EXPECT_EQ(height(2), 0.0f);
    // The arrival frame still leaves the targets in place, and the following run takes them away.
    // A floor therefore counts as moving for one run after it has landed.
    EXPECT_NE(target(1), nullptr);
    EXPECT_NE(target(2), nullptr);
    step_frames();
    EXPECT_EQ(target(1), nullptr);
    EXPECT_EQ(target(2), nullptr);
    EXPECT_EQ(height(1), -200.0f);
}

namespace {

// One speed per player to spawn, and the floor speed in units a second that should result.
struct SpeedCase {
    const char* name;
    std::vector<float> players;
    float expected;
};

// GoogleTest picks this up for its messages, which then show the case name instead of the raw
// bytes of the struct.
void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << c.name;
}

class FloorSpeed : public Tower, public ::testing::WithParamInterface<SpeedCase> {
  protected:
    void SetUp() override { build(); }
};

}  // namespace

TEST_P(FloorSpeed, IsThePlayersSpeedOrTheDefault) {
    for (const float speed : GetParam().players) {
        app.world().spawn(spirewalk::player::components::Player{},
                          spirewalk::player::components::MovementSpeed{speed});
    }
    send(TransitionFloor::Ascend);
    // Six frames are 0.1 s, so a speed of 50 should give a height of -5 and the default of 100 a
    // height of -10.
    step_frames(6);
    EXPECT_NEAR(height(1), -GetParam().expected * 0.1f, 1e-3f);
}

// With two players neither 50, 25 nor their sum applies: the speed is taken over only from a
// single player, and otherwise stays at 100. The case names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Players, FloorSpeed,
                         ::testing::Values(SpeedCase{"none", {}, 100.0f},
                                           SpeedCase{"one", {50.0f}, 50.0f},
                                           SpeedCase{"two", {50.0f, 25.0f}, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
