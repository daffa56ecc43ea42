// Spawning a floor: its root, one child per tile and, under each tile, one wall entity per
// side that kept its wall. Also the two commands that run the spawn with the whole world.
#include "src/maze/systems/spawn.hpp"

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/visibility/visibility.hpp"
#include "gridloom/builder.hpp"
#include "gridloom/tile.hpp"

#include "src/maze/assets.hpp"
#include "src/maze/commands.hpp"
#include "src/maze/error.hpp"
#include "src/screens/gameplay.hpp"

namespace spirewalk::maze::systems::spawn {

namespace {

constexpr const char* kLogTarget = "spirewalk::maze::systems::spawn";
constexpr const char* kSystemName = "spirewalk::maze::systems::spawn::spawn_maze";

// -60 degrees per direction, in the order of the directions.
constexpr float kRadiansPerSide = -1.0471976f;

// Flat-topped tiles are turned 30 degrees about the vertical so their walls face the
// neighbours that the layout puts beside them.
glm::quat tile_rotation(const components::GridLayout& layout) {
    // A quaternion holds the half angle, here the sine and cosine of 15 degrees. The helper takes
    // w last while the glm constructor takes it first, so the second value is the identity.
    return layout.is_flat_topped() ? engine::quat_from_xyzw(0.0f, 0.2588190f, 0.0f, 0.9659258f)
                                   : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

namespace detail {

void spawn_tiles(engine::World& world, const FloorPieces& pieces) {
    // This runs from a queued command, so the root may have been despawned since. Without it the
    // tiles would be children of a dead entity.
    if (!world.is_alive(pieces.root)) {
        return;
    }
    // Every entity here is new, so the hierarchy is written directly as Parent and Children
    // rather than through one re-parenting per child.
    std::size_t wall_count = 0;
    // A first pass over the maze counts the set wall bits, so that storage is reserved once. 61
    // tiles with 200 walls between them reserve room for 261 entities.
    for (const gridloom::maze::MazeTile tile : pieces.maze) {
        wall_count += static_cast<std::size_t>(std::popcount(tile.walls.bits()));
    }
    const std::size_t total = pieces.maze.size() + wall_count;
    world.reserve<engine::Name, engine::Mesh3d, engine::MeshMaterial3d, engine::Transform,
                  engine::Visibility, engine::Parent>(total);
    world.reserve<components::Tile>(pieces.maze.size());
    world.reserve<components::Wall>(wall_count);
    auto tile_batch =
        world.spawn_batch<engine::Name, components::Tile, engine::Mesh3d, engine::MeshMaterial3d,
                          engine::Transform, engine::Parent>();
    auto wall_batch =
        world.spawn_batch<engine::Name, components::Wall, engine::Mesh3d, engine::MeshMaterial3d,
                          engine::Transform, engine::Parent>();
    std::vector<engine::Entity> tiles;
    tiles.reserve(pieces.maze.size());
    for (const gridloom::maze::MazeTile tile : pieces.maze) {
        const auto [x, z] = components::hex_to_world(pieces.config.layout, tile.pos);
        // The start is tested first, so a configuration whose start and end coincide shows the
        // start material on that tile.
        const engine::Handle<engine::StandardMaterial>& material =
            tile.pos == pieces.config.start_pos ? pieces.start_material
            : tile.pos == pieces.config.end_pos ? pieces.end_material
                                                : pieces.hex_material;
        engine::Transform placement = engine::Transform::from_xyz(x, 0.0f, z);
        placement.rotation = pieces.tile_rotation;
        // The tile has to be spawned before its walls, since each wall stores the tile's entity as
        // its parent.
        const engine::Entity tile_entity = tile_batch.spawn(
            engine::Name("Hex " + gridloom::maze::display_tile_position(tile)), components::Tile{},
            engine::Mesh3d{pieces.hex_mesh}, engine::MeshMaterial3d{material}, placement,
            engine::Parent{pieces.root});

        std::vector<engine::Entity> walls;
        walls.reserve(static_cast<std::size_t>(std::popcount(tile.walls.bits())));
        for (const gridloom::HexDirection side : gridloom::all_directions) {
            if (tile.walls.contains(side)) {
                walls.push_back(wall_batch.spawn(
                    engine::Name("Wall"), components::Wall{}, engine::Mesh3d{pieces.wall_mesh},
                    engine::MeshMaterial3d{pieces.wall_material}, pieces.walls[side.index()],
                    engine::Parent{tile_entity}));
            }
        }
        // The other half of the link: the walls already name this tile as `Parent`, and the tile
        // must list them too. A tile without walls gets no `Children` at all.
        if (!walls.empty()) {
            world.insert(tile_entity, engine::Children{std::move(walls)});
        }
        tiles.push_back(tile_entity);
    }
    if (!tiles.empty()) {
        world.insert(pieces.root, engine::Children{std::move(tiles)});
    }
}

}  // namespace detail

engine::Transform wall_transform(std::uint8_t side, const resources::GlobalMazeConfig& config) {
    // With the default sizes the distance is 6 - 1 = 5 and the height 10. Side 0 stands at (5, 10,
    // 0), and side 1, at -60 degrees, at (2.5, 10, -4.33).
    const float a = static_cast<float>(side) * kRadiansPerSide;
    const float distance = config.hex_size - config.hex_size / 6.0f;
    // Rz(-90 degrees) * Rx(a + 90 degrees): the bar's length turned to lie along the edge.
    constexpr float k = 0.7071068f;
    // Half of a + 90 degrees, as the quaternion needs; k is both the sine and cosine of 45
    // degrees, the half angle of the other turn. For side 0 the product is (0.5, -0.5, -0.5, 0.5).
    const float h = (a + 1.5707964f) * 0.5f;
    const float s = std::sin(h);
    const float c = std::cos(h);
    engine::Transform transform;
    transform.translation = {std::cos(a) * distance, config.height * 0.5f, std::sin(a) * distance};
    transform.rotation = engine::quat_from_xyzw(k * s, -k * s, -k * c, k * c);
    return transform;
}

void spawn_maze(
    engine::In<std::pair<components::MazeConfig, std::uint8_t>> input, engine::Commands commands,
    engine::Query<engine::Entity, floor::components::Floor, gridloom::maze::Maze> floors,
    engine::ResMut<engine::Assets<engine::Mesh>> meshes,
    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
    engine::Res<resources::GlobalMazeConfig> global,
    engine::EventWriter<floor::events::TransitionFloor> transitions) {
    const components::MazeConfig& config = input->first;
    const std::uint8_t number = input->second;
    // A repeated request for an existing floor ends here silently: no entities, no new assets and
    // no `Ascend`.
    for (const auto& [entity, floor, maze] : floors) {
        if (floor.number == number) {
            return;
        }
    }

    // The maze is built from seed and radius alone. The start and end tiles play no part in it and
    // only choose materials in `spawn_tiles`.
    gridloom::maze::MazeOptions options;
    options.seed = config.seed;
    options.radius = config.radius;
    auto built = gridloom::maze::build_maze(options);
    // The build is checked before any command is queued, so a failure leaves no root without tiles
    // behind.
    if (!built) {
        const MazeError error{MazeError::GenerationFailed{config.radius, config.seed}};
        engine::log::error(kLogTarget, "Failed to generate maze for floor " +
                                           std::to_string(number) + ": " + to_string(error));
        return;
    }
    const float height = number == 1 ? 0.0f : kNewFloorHeight;
    // The root takes its own copy of the maze here. The original is moved into the pieces further
    // down, so this spawn must stay ahead of that move.
    engine::EntityCommands root = commands.spawn(
        engine::Name("Floor " + std::to_string(number)), components::HexMaze{}, built.value(),
        floor::components::Floor{number}, config, engine::Transform::from_xyz(0.0f, height, 0.0f),
        engine::Visibility::Visible, screens::gameplay::GameplayElement{});
    if (number == 1) {
        root.insert(floor::components::CurrentFloor{});
    }

    // Reached only once the floor is certain to be spawned, so refused or failed floors add no
    // meshes or materials.
    const assets::MazeAssets maze_assets =
        assets::create_maze_assets(meshes.write(), materials.write(), *global);
    // The queued command runs after this function has returned, so the pieces live on the heap and
    // the command shares their ownership. Nothing in them may refer to the parameters or locals
    // here.
    auto pieces = std::make_shared<detail::FloorPieces>(detail::FloorPieces{
        .root = root.id(),
        .maze = std::move(built).value(),
        .config = config,
        .tile_rotation = tile_rotation(config.layout),
        .walls = {},
        .hex_mesh = maze_assets.hex_mesh,
        .wall_mesh = maze_assets.wall_mesh,
        .hex_material = maze_assets.hex_material,
        .wall_material = maze_assets.wall_material,
        .start_material = maze_assets.palette_material(assets::kStartTileColor),
        .end_material = maze_assets.palette_material(assets::kEndTileColor),
    });
    // A wall's transform is relative to its tile and depends only on the side, so one table serves
    // every tile. The tile's own rotation then turns its walls with it.
    for (std::uint8_t side = 0; side < pieces->walls.size(); ++side) {
        pieces->walls[side] = wall_transform(side, *global);
    }
    // Queued after the root's spawn, so that the root is alive by the time `spawn_tiles` checks
    // it.
    commands.queue([pieces](engine::World& world) { detail::spawn_tiles(world, *pieces); });

    // Any number other than 1 counts as a new floor above, 0 included: it starts at
    // `kNewFloorHeight`, lacks `CurrentFloor` and sends this event.
    if (number != 1) {
        transitions.send(floor::events::TransitionFloor::Ascend);
    }
}

}  // namespace spirewalk::maze::systems::spawn

namespace spirewalk::maze {

namespace {

// Both commands go through here. The closing flush means that callers find the root, tiles and
// walls in the world on return, and that a second call sees this floor in its duplicate check.
void run_spawn_maze(engine::World& world, const components::MazeConfig& config,
                    std::uint8_t floor) {
    const std::pair<components::MazeConfig, std::uint8_t> input{config, floor};
    engine::run_system_once_with(world, systems::spawn::spawn_maze, input,
                                 systems::spawn::kSystemName);
    world.flush();
}

}  // namespace

// The configuration is made before `spawn_maze` looks for an existing floor, so a new seed is
// drawn even when floor 1 exists and nothing is spawned.
void spawn_level_command(engine::World& world) {
    // Default-constructed: a fresh first floor of radius 4.
    run_spawn_maze(world, components::MazeConfig{}, 1);
}

engine::CommandQueue::Command spawn_maze_command(components::MazeConfig config,
                                                 std::uint8_t floor) {
    // Configuration and number are captured by value, so the command can be applied long after the
    // caller's own copies are gone.
    return [config, floor](engine::World& world) { run_spawn_maze(world, config, floor); };
}

}  // namespace spirewalk::maze
