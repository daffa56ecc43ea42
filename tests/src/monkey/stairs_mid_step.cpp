// E pressed on the stairs together with a step's keys or while the step is under way: whatever
// the tower does with it, the player keeps to the tiles and open sides of the floor it is on,
// and can walk on afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/state.hpp"
#include "gridloom/rng.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "tests/common/held_keys.hpp"
#include "tests/common/maze_route.hpp"
#include "tests/common/media_app.hpp"
#include "tests/common/run_invariants.hpp"
#include "tests/common/windowless_game.hpp"

namespace {

using gridloom::HexCoord;
using gridloom::HexDirection;
using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::floor::components::FloorYTarget;
using spirewalk::maze::components::MazeConfig;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::components::Player;
using spirewalk::screens::Screen;

// A run on a reseeded game, stepped frame by frame with the rules checked after each.
class StairsGame {
  public:
    explicit StairsGame(std::uint64_t seed) {
        test_support::add_windowless_game(app_);
        started_ = testing_media::update_until(app_, [&] { return screen() == Screen::Title; });
        gridloom::rng::thread_rng() = gridloom::rng::SeededRng(seed);
        world().resource_mut<engine::NextState<Screen>>().write().set(Screen::Gameplay);
        frame();
        started_ = started_ && screen() == Screen::Gameplay;
    }

    bool started() const { return started_; }
    const std::optional<std::string>& broken() const { return broken_; }

    engine::World& world() { return app_.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }

    void frame() {
        keys_.before_frame(world());
        app_.update();
        if (!broken_) {
            broken_ = test_support::broken_run_rule(world());
        }
    }

    int floor() { return world().query<Floor, engine::With<CurrentFloor>>().single()->number; }
    const MazeConfig& config() {
        return *world().query<MazeConfig, engine::With<CurrentFloor>>().single();
    }
    const gridloom::maze::Maze& maze() {
        return *world().query<gridloom::maze::Maze, engine::With<CurrentFloor>>().single();
    }
    HexCoord at() {
        return world().query<CurrentPosition, engine::With<Player>>().single()->position;
    }
    bool walking() {
        return world().query<MovementTarget, engine::With<Player>>().single()->target.has_value();
    }
    bool at_rest() {
        return !walking() && world().query<engine::Entity, engine::With<FloorYTarget>>().is_empty();
    }

    // Frames until the player stands and the tower is still for a few frames in a row (a
    // request for another floor is taken up within two); false when that never comes.
    bool settle() {
        int still = 0;
        for (int i = 0; i < 600 && still < 3; ++i) {
            frame();
            still = at_rest() ? still + 1 : 0;
        }
        return still == 3;
    }

    // Along the maze to `goal`, standing there at the end.
    bool walk_to(HexCoord goal) {
        for (int i = 0; i < 3000 && !broken_; ++i) {
            if (at_rest()) {
                const std::optional<HexDirection> step =
                    test_support::first_step(maze(), at(), goal);
                if (!step) {
                    break;
                }
                keys_.hold(world(),
                           test_support::keys_toward(*step, config().layout.is_flat_topped()));
            }
            frame();
        }
        keys_.release_all(world());
        return settle() && at() == goal;
    }

    // Up from the end tile, standing on the next floor at the end.
    bool climb() {
        const int from = floor();
        if (!walk_to(config().end_pos)) {
            return false;
        }
        keys_.tap(world(), engine::KeyCode::E);
        return settle() && floor() == from + 1;
    }

    // The keys of a step toward `side` go down; E goes down `delay` frames later (0: with them).
    void step_and_press_e(HexDirection side, int delay) {
        keys_.hold(world(), test_support::keys_toward(side, config().layout.is_flat_topped()));
        for (int i = 0; i < delay; ++i) {
            frame();
        }
        keys_.tap(world(), engine::KeyCode::E);
        frame();
        keys_.release_all(world());
        settle();
    }

  private:
    engine::App app_;
    test_support::HeldKeys keys_;
    std::optional<std::string> broken_;
    bool started_ = false;
};

enum class Stairs { UpFromFloor1, DownFromFloor2 };

// Stands on floor 1's end tile, or on floor 2's start tile (where the climb ends).
bool reach_stairs(StairsGame& game, Stairs stairs) {
    if (stairs == Stairs::UpFromFloor1) {
        return game.walk_to(game.config().end_pos);
    }
    return game.climb();
}

// The frames between a step's keys and E: with them, in the step's first frame, halfway.
constexpr int kDelays[] = {0, 1, 4};

std::string describe(Stairs stairs, int delay, HexCoord from, HexDirection toward) {
    return std::string(stairs == Stairs::UpFromFloor1 ? "up" : "down") + " with E " +
           std::to_string(delay) + " frames after the keys of a step from " +
           test_support::describe(from) + " toward side " + std::to_string(toward.index());
}

// Every open side of the stairs, each delay, on a fresh game of the same seed.
void press_e_mid_step(std::uint64_t seed, Stairs stairs) {
    std::vector<HexDirection> sides;
    {
        StairsGame probe(seed);
        ASSERT_TRUE(probe.started() && reach_stairs(probe, stairs))
            << "the stairs were never reached";
        sides = test_support::open_sides(probe.maze(), probe.at());
    }
    for (HexDirection toward : sides) {
        for (int delay : kDelays) {
            StairsGame game(seed);
            ASSERT_TRUE(game.started() && reach_stairs(game, stairs));
            const HexCoord from = game.at();
            game.step_and_press_e(toward, delay);
            EXPECT_FALSE(game.broken()) << describe(stairs, delay, from, toward) << ", seed "
                                        << seed << ": " << game.broken().value_or("");
            EXPECT_TRUE(game.at_rest()) << describe(stairs, delay, from, toward)
                                        << ": the player or the tower never came to rest";
        }
    }
}

class StairsMidStep : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(StairsMidStep, UpKeepsThePlayerOnTheFloorItIsOn) {
    press_e_mid_step(GetParam(), Stairs::UpFromFloor1);
}

TEST_P(StairsMidStep, DownKeepsThePlayerOnTheFloorItIsOn) {
    press_e_mid_step(GetParam(), Stairs::DownFromFloor2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StairsMidStep, ::testing::Values(1u, 2u));

// Floor 2 starts where floor 1 ended; when that is on floor 1's outer ring, floor 2 may open a
// side outward, toward a tile floor 1 does not have.
TEST(StairsMidStepOffFloor1, DescentTowardATileFloor1LacksKeepsThePlayerOnFloor1) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        StairsGame game(seed);
        ASSERT_TRUE(game.started() && game.climb());
        const HexCoord from = game.at();
        std::optional<HexDirection> outward;
        for (HexDirection side : test_support::open_sides(game.maze(), from)) {
            if (gridloom::neighbour(from, side).length() > game.config().radius - 1) {
                outward = side;
            }
        }
        if (!outward) {
            continue;
        }
        for (int delay : kDelays) {
            StairsGame again(seed);
            ASSERT_TRUE(again.started() && again.climb());
            again.step_and_press_e(*outward, delay);
            EXPECT_FALSE(again.broken())
                << describe(Stairs::DownFromFloor2, delay, from, *outward) << ", seed " << seed
                << ": " << again.broken().value_or("");
        }
        return;
    }
    FAIL() << "no seed put floor 2's start on floor 1's outer ring with a side open outward";
}

}  // namespace
