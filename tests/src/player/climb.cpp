// Climbing and walking together through the game's own plugins: E on the end and start tiles,
// steps during a floor change, and E pressed while a step is under way, which must never leave
// the player off the current floor or carry it through a wall.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/src/player/climb_world.hpp"

using namespace test_support::climb;

namespace {

const HexCoord kStart{0, 0};
const HexCoord kEnd{2, -1};
// On the rim of floor 1, so floor 2 starts on its second ring from the outside, with
// neighbours that floor 1 does not have.
const HexCoord kRimEnd{4, 0};
const HexDirection kOutward(0);

}  // namespace

TEST_F(Climb, EOnTheEndTileAscendsAndThePlayerStepsOnFloorTwo) {
    build(kStart, kEnd);
    place(kEnd);
    press_e();
    EXPECT_EQ(requests(), (std::vector{TransitionFloor::Ascend}));
    step_until_rest();
    ASSERT_EQ(current_number(), 2);
    EXPECT_EQ(position(), kEnd);
    EXPECT_EQ(current_config().start_pos, kEnd);

    open_side(kEnd, kOutward);
    hold(keys_toward(kOutward));
    step();
    EXPECT_EQ(target(), gridloom::neighbour(kEnd, kOutward));
    release_all();
    walk_until_standing();
    EXPECT_EQ(position(), gridloom::neighbour(kEnd, kOutward));
    EXPECT_EQ(current_number(), 2);
}

TEST_F(Climb, StepsAreRefusedWhileTheFloorsMove) {
    build(kStart, kEnd);
    place(kEnd);
    press_e();
    step();
    ASSERT_TRUE(floors_moving());
    open_side(kEnd, kOutward);
    hold(keys_toward(kOutward));
    int moving_frames = 0;
    while (floors_moving() && moving_frames < 400) {
        step();
        if (floors_moving()) {
            EXPECT_FALSE(target()) << "a step began " << moving_frames << " frames into the climb";
        }
        ++moving_frames;
    }
    EXPECT_GT(moving_frames, 100);
    // The held key is taken up once the floors are at rest.
    if (!target()) {
        step();
    }
    EXPECT_EQ(target(), gridloom::neighbour(kEnd, kOutward));
}

TEST_F(Climb, EOnTheStartTileOfFloorTwoDescends) {
    build(kStart, kEnd);
    place(kEnd);
    press_e();
    step_until_rest();
    ASSERT_EQ(current_number(), 2);
    requests().clear();

    press_e();
    EXPECT_EQ(requests(), (std::vector{TransitionFloor::Descend}));
    step_until_rest();
    EXPECT_EQ(current_number(), 1);
    EXPECT_EQ(position(), kEnd);
}

namespace {

struct LateE {
    const char* name;
    bool from_floor_two;  // else walking away from floor 1's end tile
    int frames_into_step;
};

void PrintTo(const LateE& c, std::ostream* out) {
    *out << c.name;
}

class EDuringAStep : public Climb, public ::testing::WithParamInterface<LateE> {};

}  // namespace

// Floor 2's start tile stepping outward would otherwise descend onto a tile floor 1 lacks, and
// floor 1's end tile stepping away would ascend while the capsule walks on through a wall.
TEST_P(EDuringAStep, ChangesNoFloorAndTheStepEndsOnTheSameFloor) {
    const LateE& c = GetParam();
    build(kStart, kRimEnd);
    place(kRimEnd);
    if (c.from_floor_two) {
        press_e();
        step_until_rest();
        ASSERT_EQ(current_number(), 2);
    }
    const std::uint8_t floor = current_number();
    const HexCoord next = gridloom::neighbour(kRimEnd, kOutward);
    if (c.from_floor_two) {
        open_side(kRimEnd, kOutward);
        ASSERT_EQ(next.length(), 5);
    } else {
        // Walk inward on floor 1: the outward side is its rim.
        open_side(kRimEnd, kOutward.opposite());
    }
    const HexDirection away = c.from_floor_two ? kOutward : kOutward.opposite();
    const HexCoord to = gridloom::neighbour(kRimEnd, away);
    requests().clear();

    hold(keys_toward(away));
    step();
    ASSERT_EQ(target(), to);
    release_all();
    step(c.frames_into_step - 1);
    press_e();
    walk_until_standing();

    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(position(), to);
    EXPECT_EQ(current_number(), floor);
    EXPECT_FALSE(floors_moving());

    // Back on the tile the floor change is there again.
    hold(keys_toward(away.opposite()));
    step();
    release_all();
    walk_until_standing();
    ASSERT_EQ(position(), kRimEnd);
    press_e();
    EXPECT_EQ(requests(),
              (std::vector{c.from_floor_two ? TransitionFloor::Descend : TransitionFloor::Ascend}));
}

// The step of 10.39 units at 100 per second and 60 frames a second is walked in the frame it
// starts and the five after, snapped onto the centre in the sixth and recorded in the seventh.
INSTANTIATE_TEST_SUITE_P(Timing, EDuringAStep,
                         ::testing::Values(LateE{"floor_2_outward_next_frame", true, 1},
                                           LateE{"floor_2_outward_half_way", true, 4},
                                           LateE{"floor_2_outward_drawn_on_the_centre", true, 6},
                                           LateE{"floor_2_outward_arrival_frame", true, 7},
                                           LateE{"floor_1_away_next_frame", false, 1},
                                           LateE{"floor_1_away_half_way", false, 4},
                                           LateE{"floor_1_away_arrival_frame", false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct Together {
    const char* name;
    bool on_floor_two;
    HexCoord tile;
    std::vector<TransitionFloor> sent;  // empty: E is not taken and the step goes ahead
};

void PrintTo(const Together& c, std::ostream* out) {
    *out << c.name;
}

class EWithAMovementKey : public Climb, public ::testing::WithParamInterface<Together> {};

}  // namespace

TEST_P(EWithAMovementKey, TheClimbWinsWhereEIsTaken) {
    const Together& c = GetParam();
    build(kStart, kRimEnd);
    if (c.on_floor_two) {
        place(kRimEnd);
        press_e();
        step_until_rest();
        ASSERT_EQ(current_number(), 2);
    }
    place(c.tile);
    open_side(c.tile, kOutward.opposite());
    requests().clear();
    const std::uint8_t floor = current_number();

    hold(keys_toward(kOutward.opposite()));
    press_e();
    EXPECT_EQ(requests(), c.sent);
    if (c.sent.empty()) {
        EXPECT_EQ(target(), gridloom::neighbour(c.tile, kOutward.opposite()));
        return;
    }
    EXPECT_FALSE(target());
    step_until_rest();
    EXPECT_NE(current_number(), floor);
    EXPECT_EQ(position(), c.tile);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, EWithAMovementKey,
    ::testing::Values(Together{"end_of_floor_1", false, kRimEnd, {TransitionFloor::Ascend}},
                      Together{"start_of_floor_2", true, kRimEnd, {TransitionFloor::Descend}},
                      Together{"start_of_floor_1", false, kStart, {}},
                      Together{"other_tile_of_floor_1", false, HexCoord{1, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class EAtAnyFrame : public Climb, public ::testing::WithParamInterface<int> {};

}  // namespace

// Whatever frame of a walk E comes in, every frame keeps the player on the current floor
// (checked after each frame by the fixture).
TEST_P(EAtAnyFrame, KeepsThePlayerOnTheCurrentFloor) {
    const int press_at = GetParam();
    build(kStart, kRimEnd);
    place(kRimEnd);
    press_e();
    step_until_rest();
    ASSERT_EQ(current_number(), 2);
    open_side(kRimEnd, kOutward);
    hold(keys_toward(kOutward));
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == press_at) {
            press_e();
        } else {
            step();
        }
    }
    release_all();
    step_until_rest();
    walk_until_standing();
    step(5);
}

INSTANTIATE_TEST_SUITE_P(FramesOfTwoSteps, EAtAnyFrame, ::testing::Range(0, 12));
