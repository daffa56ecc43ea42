// The rules the monkey checks, on worlds set up by hand: each broken way is reported, and a
// sound world passes.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/state.hpp"
#include "engine/ecs/world.hpp"
#include "gridloom/maze.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "src/screens/screen.hpp"
#include "tests/common/run_invariants.hpp"

namespace {

using gridloom::HexCoord;
using gridloom::HexDirection;
using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::maze::components::HexMaze;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::components::Player;
using spirewalk::screens::Screen;

// Radius 1, every wall standing but the passage between (0,0) and (1,0).
gridloom::maze::Maze small_maze() {
    // Each tile keeps its own walls, so the one passage takes two removals: side 0 of (0,0) and
    // the opposite side, 3, of (1,0).
    gridloom::maze::Maze maze = gridloom::maze::Maze::filled(1);
    (void)gridloom::maze::remove_wall(maze, {0, 0}, HexDirection(0));
    (void)gridloom::maze::remove_wall(maze, {1, 0}, HexDirection(3));
    return maze;
}

// Every floor gets the same small maze, so a coordinate means the same on each of them. The floor
// is not current until the caller puts CurrentFloor on the returned entity.
engine::Entity add_floor(engine::World& world, int number) {
    return world.spawn(HexMaze{}, Floor{static_cast<std::uint8_t>(number)}, small_maze());
}

// With no `to` the player stands; with one it is in the middle of a step from `at`. Neither tile
// is checked here, which lets the cases place it off the floor.
void add_player(engine::World& world, HexCoord at, std::optional<HexCoord> to = std::nullopt) {
    world.spawn(Player{}, CurrentPosition{at}, MovementTarget{to});
}

// Floor 1, current, and a standing player on (0,0), during play.
void sound_run(engine::World& world) {
    world.insert(add_floor(world, 1), CurrentFloor{});
    add_player(world, {0, 0});
}

// One world and the verdict expected for it; `name` labels the failure message.
struct Case {
    const char* name;
    Screen screen;
    std::function<void(engine::World&)> build;
    std::optional<std::string> broken;  // a part of the report; none: no rule broken
};

const Case kCases[] = {
    {"standing on a tile", Screen::Gameplay, sound_run, std::nullopt},
    {"paused, walking through the open side", Screen::Pause,
     [](engine::World& world) {
         world.insert(add_floor(world, 1), CurrentFloor{});
         // The one open passage, so this step is allowed.
         add_player(world, {0, 0}, HexCoord{1, 0});
     },
     std::nullopt},
    {"on a higher floor of a full tower", Screen::Gameplay,
     [](engine::World& world) {
         // Spawned as 2, 3, 1: the numbers must run from 1 to 3 without a gap, whatever the order
         // of spawning.
         add_floor(world, 2);
         world.insert(add_floor(world, 3), CurrentFloor{});
         add_floor(world, 1);
         add_player(world, {1, 0});
     },
     std::nullopt},
    {"at the title with nothing left", Screen::Title, [](engine::World&) {}, std::nullopt},
    {"standing off the floor", Screen::Gameplay,
     [](engine::World& world) {
         world.insert(add_floor(world, 1), CurrentFloor{});
         // (2,0) is two steps from the centre, outside radius 1.
         add_player(world, {2, 0});
     },
     "(2,0), which is no tile of floor 1"},
    {"walking through a wall", Screen::Gameplay,
     [](engine::World& world) {
         world.insert(add_floor(world, 1), CurrentFloor{});
         // (0,1) is a tile and a neighbour of (0,0), so the standing wall is all that is wrong.
         add_player(world, {0, 0}, HexCoord{0, 1});
     },
     "from (0,0) to (0,1) through a wall of floor 1"},
    {"walking off the floor", Screen::Gameplay,
     [](engine::World& world) {
         world.insert(add_floor(world, 1), CurrentFloor{});
         // The wall on this side stands too, but the expected text is the one about the missing
         // tile.
         add_player(world, {1, 0}, HexCoord{2, 0});
     },
     "to (2,0), which is no tile of floor 1"},
    {"walking to a tile that is no neighbour", Screen::Gameplay,
     [](engine::World& world) {
         world.insert(add_floor(world, 1), CurrentFloor{});
         // Both ends are tiles of the floor, but they lie two steps apart across the centre.
         add_player(world, {1, 0}, HexCoord{-1, 0});
     },
     "which is no neighbour"},
    {"two current floors", Screen::Gameplay,
     [](engine::World& world) {
         world.insert(add_floor(world, 1), CurrentFloor{});
         // Numbers 1 and 2 are in order, so only the second marker breaks a rule.
         world.insert(add_floor(world, 2), CurrentFloor{});
         add_player(world, {0, 0});
     },
     "2 current floors"},
    {"no current floor", Screen::Gameplay,
     [](engine::World& world) {
         // The returned entity is dropped, so no floor carries the marker.
         add_floor(world, 1);
         add_player(world, {0, 0});
     },
     "0 current floors"},
    {"no player", Screen::Gameplay,
     [](engine::World& world) { world.insert(add_floor(world, 1), CurrentFloor{}); }, "0 players"},
    {"a floor number skipped", Screen::Gameplay,
     [](engine::World& world) {
         sound_run(world);
         // Two floors must be numbered 1 and 2; here they are 1 and 3.
         add_floor(world, 3);
     },
     "numbered 1 3, not 1 to 2"},
    {"a floor number twice", Screen::Gameplay,
     [](engine::World& world) {
         sound_run(world);
         add_floor(world, 1);
     },
     "numbered 1 1, not 1 to 2"},
    {"a run left at the title", Screen::Title, sound_run,
     "1 floors and 1 players are left on the Title screen"},
};

TEST(RunRules, ReportTheFirstRuleBroken) {
    for (const Case& c : kCases) {
        engine::World world;
        // Every case gets a fresh world, so nothing spawned for one reaches the next.
        world.insert_resource(engine::State<Screen>{c.screen});
        c.build(world);
        const std::optional<std::string> broken = test_support::broken_run_rule(world);
        if (!c.broken) {
            EXPECT_FALSE(broken) << c.name << ": " << broken.value_or("");
        } else {
            // An assertion that ends the test, because the next check dereferences the report.
            ASSERT_TRUE(broken) << c.name << ": no rule broken";
            // Only a part of the report is looked for, so the text around it is free to change.
            EXPECT_NE(broken->find(*c.broken), std::string::npos) << c.name << ": " << *broken;
        }
    }
}

}  // namespace
