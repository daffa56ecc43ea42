// Movement keys to steps: the key combinations, both orientation tables and the cases in which
// no step is given.
#include "src/player/systems/input.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"

#include "tests/src/player/player_world.hpp"

using namespace test_support::player;
using engine::KeyCode;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::systems::input::direction_from_keys;
using spirewalk::player::systems::input::InputDirection;
using spirewalk::player::systems::input::player_input;

namespace {

// Feeds held keys to the player's input system and checks which neighbouring tile, if any, becomes
// the movement target. The first tests call direction_from_keys alone; the parameterised ones
// place a player on a floor with chosen sides open and run the system once; the fixture tests
// start from a world that does give a step and spoil one condition at a time. Keys, floor and
// player must be in the world before the system runs, and the result is read back from
// MovementTarget.
engine::ButtonInput<KeyCode> holding(const std::vector<KeyCode>& held) {
    engine::ButtonInput<KeyCode> keys;
    for (const KeyCode key : held) {
        keys.press(key);
    }
    return keys;
}

// Runs the input system once and returns the player's target.
std::optional<HexCoord> target_after_input(engine::World& world, engine::Entity player) {
    // Running this one system keeps movement out of the picture, so the target is read exactly as
    // input left it.
    engine::run_system_once(world, player_input, "player_input");
    return world.get<MovementTarget>(player)->target;
}

}  // namespace

TEST(DirectionFromKeys, EveryCombinationOfTheFourKeys) {
    // Bits: W, A, S, D from the lowest; nullopt is an invalid combination.
    const std::optional<InputDirection> expected[16] = {
        std::nullopt,               // none
        InputDirection::Up,         // W
        InputDirection::Left,       // A
        InputDirection::UpLeft,     // W A
        InputDirection::Down,       // S
        std::nullopt,               // W S
        InputDirection::DownLeft,   // A S
        std::nullopt,               // W A S
        InputDirection::Right,      // D
        InputDirection::UpRight,    // W D
        std::nullopt,               // A D
        std::nullopt,               // W A D
        InputDirection::DownRight,  // S D
        std::nullopt,               // W S D
        std::nullopt,               // A S D
        std::nullopt,               // W A S D
    };
    // The order must match the bit order of the table: mask 3 has bits 0 and 1 set, which is W and
    // A, and expected[3] is UpLeft.
    const KeyCode bit_keys[4] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D};
    for (unsigned mask = 0; mask < 16; ++mask) {
        std::vector<KeyCode> held;
        for (unsigned bit = 0; bit < 4; ++bit) {
            if (mask & (1u << bit)) {
                held.push_back(bit_keys[bit]);
            }
        }
        const auto result = direction_from_keys(holding(held));
        if (expected[mask]) {
            // ASSERT rather than EXPECT, since the next line dereferences the result.
            ASSERT_TRUE(result.has_value()) << "mask " << mask;
            EXPECT_EQ(*result, *expected[mask]) << "mask " << mask;
        } else {
            ASSERT_FALSE(result.has_value()) << "mask " << mask;
            EXPECT_EQ(result.error(), "Invalid direction key combination") << "mask " << mask;
        }
    }
}

TEST(DirectionFromKeys, OtherKeysAreIgnoredAndOnlyHeldStateCounts) {
    // Four keys are held, but W is the only movement key among them; the others must not turn it
    // into an invalid combination.
    auto keys = holding({KeyCode::E, KeyCode::ArrowUp, KeyCode::W, KeyCode::Space});
    keys.clear_just();  // held since an earlier frame
    const auto result = direction_from_keys(keys);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, InputDirection::Up);
    EXPECT_FALSE(direction_from_keys(holding({KeyCode::E})).has_value());
}

namespace {

// One row of the tables below: with these keys held and these sides of the start tile open, the
// step that must follow.
struct StepCase {
    const char* name;
    std::uint8_t orientation;
    std::vector<KeyCode> keys;
    std::vector<std::uint8_t> open;
    std::optional<std::uint8_t> step;  // the direction of the step, or none
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure output instead
// of the raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class PlayerInputTable : public ::testing::TestWithParam<StepCase> {};

// Values for GridLayout::orientation, which decides the sides a pressed direction may use.
constexpr std::uint8_t kFlat = 1;
constexpr std::uint8_t kPointy = 0;
using K = KeyCode;

}  // namespace

// Builds a new world per row, so nothing carries over between cases and only keys, orientation and
// walls vary.
TEST_P(PlayerInputTable, ChoosesTheStep) {
    const StepCase& c = GetParam();
    const HexCoord start{0, 0};
    engine::World world;
    world.insert_resource(holding(c.keys));
    spawn_current_floor(world, floor_config(start, {2, 0}, c.orientation),
                        maze_open_at(start, c.open));
    const engine::Entity player = spawn_player(world, start);

    const std::optional<HexCoord> target = target_after_input(world, player);
    if (c.step) {
        // The table holds a side number and the system stores a tile, so the side is turned into
        // the neighbour it leads to: side 3 of (0, 0) gives (-1, 0).
        EXPECT_EQ(target, gridloom::neighbour(start, HexDirection(*c.step)));
    } else {
        EXPECT_EQ(target, std::nullopt);
    }
}

// On the flat layout up and down have two equal candidates: W with 2 and 3 open gives no step,
// while a single open one is taken. Left and right have a preferred side with two fallbacks: D
// takes 1 when it is open, otherwise 0 or 2 if just one of them is, and nothing if both are.
// Diagonals have one side. Open sides outside the direction do not help: W with 0, 1, 4 and 5 open
// stays put.
INSTANTIATE_TEST_SUITE_P(
    FlatTopped, PlayerInputTable,
    ::testing::Values(
        StepCase{"up_both_open_is_ambiguous", kFlat, {K::W}, {2, 3}, std::nullopt},
        StepCase{"up_only_3_open", kFlat, {K::W}, {3}, 3},
        StepCase{"up_only_2_open", kFlat, {K::W}, {2, 1, 4}, 2},
        StepCase{"up_no_candidate_open", kFlat, {K::W}, {0, 1, 4, 5}, std::nullopt},
        StepCase{"right_prefers_1", kFlat, {K::D}, {0, 1, 2}, 1},
        StepCase{"right_1_closed_only_2_open", kFlat, {K::D}, {2}, 2},
        StepCase{"right_1_closed_2_and_0_open", kFlat, {K::D}, {0, 2}, std::nullopt},
        StepCase{"right_only_0_open", kFlat, {K::D}, {0, 3}, 0},
        StepCase{"down_both_open_is_ambiguous", kFlat, {K::S}, {0, 5}, std::nullopt},
        StepCase{"down_only_5_open", kFlat, {K::S}, {5}, 5},
        StepCase{"left_prefers_4", kFlat, {K::A}, {3, 4, 5}, 4},
        StepCase{"left_4_closed_3_and_5_open", kFlat, {K::A}, {3, 5}, std::nullopt},
        StepCase{"left_only_3_open", kFlat, {K::A}, {3}, 3},
        StepCase{"up_right_2_open", kFlat, {K::W, K::D}, {2}, 2},
        StepCase{"up_right_2_closed", kFlat, {K::W, K::D}, {1, 3}, std::nullopt},
        StepCase{"up_left_3_open", kFlat, {K::W, K::A}, {3, 4}, 3},
        StepCase{"down_right_0_open", kFlat, {K::S, K::D}, {0, 1}, 0},
        StepCase{"down_left_5_open", kFlat, {K::S, K::A}, {5, 4}, 5},
        StepCase{"down_left_5_closed", kFlat, {K::S, K::A}, {4, 0}, std::nullopt},
        StepCase{"w_and_s", kFlat, {K::W, K::S}, {0, 1, 2, 3, 4, 5}, std::nullopt},
        StepCase{"a_and_d", kFlat, {K::A, K::D}, {0, 1, 2, 3, 4, 5}, std::nullopt},
        StepCase{"three_keys", kFlat, {K::W, K::A, K::D}, {0, 1, 2, 3, 4, 5}, std::nullopt},
        StepCase{
            "all_four_keys", kFlat, {K::W, K::A, K::S, K::D}, {0, 1, 2, 3, 4, 5}, std::nullopt},
        StepCase{"no_key", kFlat, {}, {0, 1, 2, 3, 4, 5}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The roles swap on the pointy layout: up and down now have the preferred side (3 and 0), left and
// right the two equal ones. W with 3 closed and both 2 and 4 open is ambiguous and gives no step;
// with 4 alone it goes through 4.
INSTANTIATE_TEST_SUITE_P(
    PointyTopped, PlayerInputTable,
    ::testing::Values(StepCase{"up_prefers_3", kPointy, {K::W}, {2, 3, 4}, 3},
                      StepCase{"up_3_closed_2_and_4_open", kPointy, {K::W}, {2, 4}, std::nullopt},
                      StepCase{"up_only_4_open", kPointy, {K::W}, {4}, 4},
                      StepCase{"right_2_and_1_open", kPointy, {K::D}, {1, 2}, std::nullopt},
                      StepCase{"right_only_1_open", kPointy, {K::D}, {1, 0}, 1},
                      StepCase{"down_prefers_0", kPointy, {K::S}, {0, 1, 5}, 0},
                      StepCase{"down_0_closed_1_and_5_open", kPointy, {K::S}, {1, 5}, std::nullopt},
                      StepCase{"left_4_and_5_open", kPointy, {K::A}, {4, 5}, std::nullopt},
                      StepCase{"left_only_5_open", kPointy, {K::A}, {5}, 5},
                      StepCase{"up_right_2_open", kPointy, {K::W, K::D}, {2}, 2},
                      StepCase{"up_left_4_open", kPointy, {K::W, K::A}, {4, 3}, 4},
                      StepCase{"up_left_4_closed", kPointy, {K::W, K::A}, {3}, std::nullopt},
                      StepCase{"down_right_1_open", kPointy, {K::S, K::D}, {1}, 1},
                      StepCase{"down_left_5_open", kPointy, {K::S, K::A}, {5}, 5},
                      StepCase{"w_and_s", kPointy, {K::W, K::S}, {0, 1, 2, 3, 4, 5}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A fixture with every side of the player's tile open and W+A held (a single candidate on the
// flat layout), so that any refusal below comes from the case, not from the walls.
class PlayerInputRefuses : public ::testing::Test {
  protected:
    void SetUp() override {
        world.insert_resource(holding({KeyCode::W, KeyCode::A}));
        floor = spawn_current_floor(world, floor_config(start, {2, 0}),
                                    maze_open_at(start, {0, 1, 2, 3, 4, 5}));
        player = spawn_player(world, start);
    }

    const HexCoord start{0, 0};
    engine::World world;
    engine::Entity floor;
    engine::Entity player;
};

// Backs up the tests below: without a step here their refusals would prove nothing. W+A goes
// through side 3, from (0, 0) to (-1, 0).
TEST_F(PlayerInputRefuses, TheFixtureItselfGivesAStep) {
    EXPECT_EQ(target_after_input(world, player), (HexCoord{-1, 0}));
}

TEST_F(PlayerInputRefuses, WhileAStepIsUnderWay) {
    // This target differs from the (-1, 0) that the keys would give, so replacing it would be
    // noticed.
    world.insert(player, MovementTarget{HexCoord{0, 1}});
    EXPECT_EQ(target_after_input(world, player), (HexCoord{0, 1}));
}

TEST_F(PlayerInputRefuses, WhileTheFloorsMove) {
    world.insert(floor, spirewalk::floor::components::FloorYTarget{-200.0f});
    EXPECT_EQ(target_after_input(world, player), std::nullopt);
}

TEST_F(PlayerInputRefuses, WithTwoCurrentFloors) {
    // Side 3 is open on this floor too, so picking either of the two would give a step; the
    // refusal must come from there being more than one.
    spawn_current_floor(world, floor_config(start, {2, 0}), maze_open_at(start, {3}), 2);
    EXPECT_EQ(target_after_input(world, player), std::nullopt);
}

TEST_F(PlayerInputRefuses, WithNoCurrentFloor) {
    // The floor entity and its maze stay; only the marker goes.
    world.remove<spirewalk::floor::components::CurrentFloor>(floor);
    EXPECT_EQ(target_after_input(world, player), std::nullopt);
}

TEST_F(PlayerInputRefuses, OffTheBoardOrOnAnEmptyMaze) {
    // With a radius of 4, (9, 9) is no tile of the board, so there are no walls to look up.
    world.insert(player, spirewalk::player::components::CurrentPosition{HexCoord{9, 9}});
    EXPECT_EQ(target_after_input(world, player), std::nullopt);

    // Back on a valid tile, so that the empty maze is the sole reason left.
    world.insert(player, spirewalk::player::components::CurrentPosition{start});
    world.insert(floor, gridloom::maze::Maze{});
    EXPECT_EQ(target_after_input(world, player), std::nullopt);
}

TEST(PlayerInput, StepsFromTheCurrentPositionAndGivesEveryStandingPlayerItsOwn) {
    engine::World world;
    world.insert_resource(holding({KeyCode::A}));
    gridloom::maze::Maze maze = maze_open_at({0, 0}, {4});
    // Both players answer to A, which prefers side 4. The first has it open and goes to (0, -1);
    // the second, at (1, 1), has only side 3 open and falls back to (0, 1). A position or choice
    // shared between them would fail.
    gridloom::maze::remove_wall(maze, {1, 1}, HexDirection(3));
    spawn_current_floor(world, floor_config({0, 0}, {2, 0}), std::move(maze));
    const engine::Entity first = spawn_player(world, {0, 0});
    const engine::Entity second = spawn_player(world, {1, 1});

    engine::run_system_once(world, player_input, "player_input");
    EXPECT_EQ(world.get<MovementTarget>(first)->target, (HexCoord{0, -1}));
    EXPECT_EQ(world.get<MovementTarget>(second)->target, (HexCoord{0, 1}));
}
