// What must hold of a whole game after every frame, whatever the player did: one current floor,
// the player on one of its tiles or stepping through an open side to a neighbour, floors
// numbered 1 to n; and, at the title screen, as many entities, meshes and materials as at the
// first one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/audio/playback.hpp"
#include "engine/ecs/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "gridloom/hex.hpp"
#include "gridloom/maze.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "src/screens/screen.hpp"

namespace test_support {

inline std::string describe(gridloom::HexCoord hex) {
    return "(" + std::to_string(hex.x) + "," + std::to_string(hex.y) + ")";
}

namespace detail {

using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::maze::components::HexMaze;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::components::Player;

inline std::optional<std::string> broken_floor_numbers(engine::World& world) {
    std::vector<int> numbers;
    for (const Floor& floor : world.query<Floor, engine::With<HexMaze>>()) {
        numbers.push_back(floor.number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != static_cast<int>(i) + 1) {
            std::string listed;
            for (int number : numbers) {
                listed += " " + std::to_string(number);
            }
            return "the floors are numbered" + listed + ", not 1 to " +
                   std::to_string(numbers.size());
        }
    }
    return std::nullopt;
}

// Standing on a tile of the floor, or walking from one to a neighbour through an open side.
inline std::optional<std::string> broken_footing(const gridloom::maze::Maze& maze, int floor,
                                                 CurrentPosition position, MovementTarget target) {
    const std::string on = " of floor " + std::to_string(floor);
    const std::optional<gridloom::maze::MazeTile> tile = maze.find(position.position);
    if (!tile) {
        return "the player is at " + describe(position.position) + ", which is no tile" + on;
    }
    if (!target.target) {
        return std::nullopt;
    }
    if (!maze.contains(*target.target)) {
        return "the player walks from " + describe(position.position) + " to " +
               describe(*target.target) + ", which is no tile" + on;
    }
    for (gridloom::HexDirection direction : gridloom::all_directions) {
        if (gridloom::neighbour(position.position, direction) != *target.target) {
            continue;
        }
        if (tile->walls.contains(direction)) {
            return "the player walks from " + describe(position.position) + " to " +
                   describe(*target.target) + " through a wall" + on;
        }
        return std::nullopt;
    }
    return "the player walks from " + describe(position.position) + " to " +
           describe(*target.target) + ", which is no neighbour";
}

}  // namespace detail

// The first rule the game breaks as it stands between two frames, or none.
inline std::optional<std::string> broken_run_rule(engine::World& world) {
    using spirewalk::screens::Screen;
    using namespace detail;
    if (auto numbering = broken_floor_numbers(world)) {
        return numbering;
    }
    const Screen screen = world.resource<engine::State<Screen>>().value;
    const std::size_t floors = world.query<engine::Entity, engine::With<HexMaze>>().count();
    const std::size_t current = world.query<engine::Entity, engine::With<CurrentFloor>>().count();
    const std::size_t players = world.query<engine::Entity, engine::With<Player>>().count();
    if (screen != Screen::Gameplay && screen != Screen::Pause) {
        if (floors + current + players != 0) {
            return std::to_string(floors) + " floors and " + std::to_string(players) +
                   " players are left on the " + spirewalk::screens::to_string(screen) + " screen";
        }
        return std::nullopt;
    }
    if (current != 1 || players != 1) {
        return std::to_string(current) + " current floors and " + std::to_string(players) +
               " players during a run";
    }
    for (auto [maze, floor] :
         world.query<gridloom::maze::Maze, Floor, engine::With<CurrentFloor>>()) {
        for (auto [position, target] :
             world.query<CurrentPosition, MovementTarget, engine::With<Player>>()) {
            return broken_footing(maze, floor.number, position, target);
        }
    }
    return std::nullopt;
}

// What the title screen holds once its sounds have ended; a run left behind shows as growth.
struct TitleCensus {
    std::size_t entities = 0;
    std::size_t meshes = 0;
    std::size_t materials = 0;
    friend bool operator==(const TitleCensus&, const TitleCensus&) = default;
};

inline TitleCensus take_census(engine::World& world) {
    return TitleCensus{world.entity_count(), world.resource<engine::Assets<engine::Mesh>>().len(),
                       world.resource<engine::Assets<engine::StandardMaterial>>().len()};
}

inline std::string describe(const TitleCensus& census) {
    return std::to_string(census.entities) + " entities, " + std::to_string(census.meshes) +
           " meshes, " + std::to_string(census.materials) + " materials";
}

inline bool sounds_playing(engine::World& world) {
    return !world.query<engine::Entity, engine::With<engine::AudioPlayer>>().is_empty();
}

}  // namespace test_support
