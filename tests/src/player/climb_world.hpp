// The maze, floor and player plugins together, in the game's order, on a headless app on the
// Gameplay screen: floor 1 from a chosen configuration and the player spawned as the set-up
// does, with keys by hexagon direction and the rule the player must never break.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/transform/transform.hpp"
#include "gridloom/maze.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/floor/plugin.hpp"
#include "src/maze/commands.hpp"
#include "src/maze/components.hpp"
#include "src/maze/plugin.hpp"
#include "src/player/commands.hpp"
#include "src/player/components.hpp"
#include "src/player/plugin.hpp"
#include "src/screens/screen.hpp"
#include "tests/common/headless_app.hpp"
#include "tests/common/maze_route.hpp"

namespace test_support::climb {

using gridloom::HexCoord;
using gridloom::HexDirection;
using spirewalk::floor::events::TransitionFloor;

// Every transition request, in order, seen by a reader in the last schedule.
struct Requests {
    std::vector<TransitionFloor> seen;
};

// The keys that walk toward each direction on the game's flat-topped floors.
inline std::vector<engine::KeyCode> keys_toward(HexDirection direction) {
    return test_support::keys_toward(direction, true);
}

class Climb : public ::testing::Test {
  protected:
    // Floor 1 at radius 4 with the given start and end tiles; the player on the start tile.
    void build(HexCoord start, HexCoord end, std::uint64_t seed = 11) {
        add_headless_clock(app);
        add_asset_tracking(app);
        app.insert_state(spirewalk::screens::Screen::Gameplay);
        app.insert_resource(engine::Assets<engine::Mesh>{});
        app.insert_resource(engine::Assets<engine::StandardMaterial>{});
        app.add_plugins(spirewalk::maze::plugin, spirewalk::floor::plugin,
                        spirewalk::player::plugin);
        app.init_resource<Requests>();
        app.add_systems(engine::Last, [](engine::EventReader<TransitionFloor> reader,
                                         engine::ResMut<Requests> requests) {
            for (const TransitionFloor* request : reader.read()) {
                requests.write().seen.push_back(*request);
            }
        });
        spirewalk::maze::components::MazeConfig config;
        config.start_pos = start;
        config.end_pos = end;
        config.seed = seed;
        config.radius = 4;
        spirewalk::maze::spawn_maze_command(config, 1)(app.world());
        spirewalk::player::spawn_player_command(app.world());
        player = app.world()
                     .query<engine::Entity, engine::With<spirewalk::player::components::Player>>()
                     .single()
                     .value_or(engine::Entity::placeholder());
        step();
    }

    // One frame; the rule is checked after it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app.update();
            expect_on_current_floor();
        }
    }
    void hold(const std::vector<engine::KeyCode>& held) {
        for (const engine::KeyCode key : held) {
            keys(app).press(key);
        }
    }
    // Releases every key and forgets this frame's presses.
    void release_all() {
        keys(app).release_all();
        keys(app).clear_just();
    }
    // One frame with E going down in it, then E released.
    void press_e() {
        keys(app).press(engine::KeyCode::E);
        step();
        keys(app).release(engine::KeyCode::E);
        keys(app).clear_just();
    }
    // Frames until the player stands, or the limit.
    void walk_until_standing(int limit = 120) {
        for (int i = 0; i < limit && target(); ++i) {
            step();
        }
    }
    // One frame (in which the floor systems take up a request made in the frame before), then
    // frames until no floor moves, or the limit.
    void step_until_rest(int limit = 400) {
        step();
        for (int i = 0; i < limit && floors_moving(); ++i) {
            step();
        }
    }

    engine::Entity current_root() {
        return app.world()
            .query<engine::Entity, engine::With<spirewalk::floor::components::CurrentFloor>>()
            .single()
            .value_or(engine::Entity::placeholder());
    }
    std::uint8_t current_number() {
        const auto* floor = app.world().get<spirewalk::floor::components::Floor>(current_root());
        return floor == nullptr ? 0 : floor->number;
    }
    gridloom::maze::Maze& current_maze() {
        return app.world().get_mut<gridloom::maze::Maze>(current_root())->write();
    }
    const spirewalk::maze::components::MazeConfig& current_config() {
        return *app.world().get<spirewalk::maze::components::MazeConfig>(current_root());
    }
    bool floors_moving() {
        return !app.world()
                    .query<engine::Entity,
                           engine::With<spirewalk::floor::components::FloorYTarget>>()
                    .is_empty();
    }
    HexCoord position() {
        return app.world().get<spirewalk::player::components::CurrentPosition>(player)->position;
    }
    std::optional<HexCoord> target() {
        return app.world().get<spirewalk::player::components::MovementTarget>(player)->target;
    }
    std::vector<TransitionFloor>& requests() { return app.world().resource<Requests>().seen; }

    // Puts the player, standing, on a tile of the current floor.
    void place(HexCoord tile) {
        const auto [x, z] = spirewalk::maze::components::hex_to_world({}, tile);
        app.world().insert(player, spirewalk::player::components::CurrentPosition{tile});
        app.world().get_mut<engine::Transform>(player)->write().translation.x = x;
        app.world().get_mut<engine::Transform>(player)->write().translation.z = z;
    }
    // Makes sure the current floor has a passage from `tile` toward `direction`, open from
    // both sides (the carve decides the walls; a test that needs one open opens it).
    void open_side(HexCoord tile, HexDirection direction) {
        gridloom::maze::Maze& maze = current_maze();
        ASSERT_TRUE(gridloom::maze::remove_wall(maze, tile, direction).has_value());
        ASSERT_TRUE(gridloom::maze::remove_wall(maze, gridloom::neighbour(tile, direction),
                                                direction.opposite())
                        .has_value());
    }

    // The player stands on a tile of the current floor, or walks from there to a neighbour of
    // the same floor through an open side; and the floor never changes during a step.
    void expect_on_current_floor() {
        const std::uint8_t number = current_number();
        ASSERT_NE(number, 0) << "not exactly one current floor";
        const gridloom::maze::Maze& maze = *app.world().get<gridloom::maze::Maze>(current_root());
        const std::optional<gridloom::maze::MazeTile> tile = maze.find(position());
        ASSERT_TRUE(tile) << "floor " << int(number) << " has no tile at (" << position().x << ","
                          << position().y << ")";
        if (const std::optional<HexCoord> to = target()) {
            bool through_open_side = false;
            for (const HexDirection direction : gridloom::all_directions) {
                through_open_side |= gridloom::neighbour(position(), direction) == *to &&
                                     !tile->walls.contains(direction);
            }
            EXPECT_TRUE(through_open_side)
                << "walking on floor " << int(number) << " from (" << position().x << ","
                << position().y << ") to (" << to->x << "," << to->y << ")";
            if (walking_on) {
                EXPECT_EQ(*walking_on, number) << "the floor changed during a step";
            }
            walking_on = number;
        } else {
            walking_on.reset();
        }
    }

    engine::App app;
    engine::Entity player = engine::Entity::placeholder();
    std::optional<std::uint8_t> walking_on;
};

}  // namespace test_support::climb
