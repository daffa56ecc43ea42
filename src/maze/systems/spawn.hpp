// Turning one floor's configuration and number into its root, tile and wall entities.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/assets/assets.hpp"
#include "engine/assets/handle.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/transform/transform.hpp"
#include "gridloom/maze.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/maze/components.hpp"
#include "src/maze/resources.hpp"

namespace spirewalk::maze::systems::spawn {

// Height of every floor root but the first when it is spawned: right above the current floor.
inline constexpr float kNewFloorHeight = 200.0f;

namespace detail {

// What the tiles and walls of one floor are made from, carried by the command that spawns
// them under the floor's root.
struct FloorPieces {
    engine::Entity root;
    gridloom::maze::Maze maze;
    components::MazeConfig config;
    glm::quat tile_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::array<engine::Transform, gridloom::HexDirection::count> walls;
    engine::Handle<engine::Mesh> hex_mesh;
    engine::Handle<engine::Mesh> wall_mesh;
    engine::Handle<engine::StandardMaterial> hex_material;
    engine::Handle<engine::StandardMaterial> wall_material;
    engine::Handle<engine::StandardMaterial> start_material;
    engine::Handle<engine::StandardMaterial> end_material;
};

// Spawns every tile as a child of the root and every standing wall as a child of its tile.
void spawn_tiles(engine::World& world, const FloorPieces& pieces);

}  // namespace detail

// Where the wall toward direction `side` stands on its tile, relative to the tile.
engine::Transform wall_transform(std::uint8_t side, const resources::GlobalMazeConfig& config);

// Spawns floor `input->second` from the configuration `input->first`, unless a floor root with
// that number exists. Floors above the first start at height 200 and announce themselves with
// an `Ascend`; floor 1 starts at 0 as the current floor. A failed maze build is logged and
// spawns nothing. Run as a one-off: its commands are applied before the run returns.
void spawn_maze(
    engine::In<std::pair<components::MazeConfig, std::uint8_t>> input, engine::Commands commands,
    engine::Query<engine::Entity, floor::components::Floor, gridloom::maze::Maze> floors,
    engine::ResMut<engine::Assets<engine::Mesh>> meshes,
    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
    engine::Res<resources::GlobalMazeConfig> global,
    engine::EventWriter<floor::events::TransitionFloor> transitions);

}  // namespace spirewalk::maze::systems::spawn
