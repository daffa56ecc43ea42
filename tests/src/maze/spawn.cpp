// Spawning floors: the root, tiles and walls with their names, places and materials; the
// first floor of a run; requests for floors that exist; new floors above the first.
#include "src/maze/systems/spawn.hpp"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/log/capture.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/visibility/visibility.hpp"
#include "gridloom/tile.hpp"

#include "src/maze/commands.hpp"
#include "src/screens/gameplay.hpp"
#include "tests/common/floor_world.hpp"

using engine::Entity;
using engine::Transform;
using gridloom::HexCoord;
using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::floor::events::TransitionFloor;
using spirewalk::maze::components::GridLayout;
using spirewalk::maze::components::HexMaze;
using spirewalk::maze::components::MazeConfig;
using spirewalk::maze::components::Tile;
using spirewalk::maze::components::Wall;

namespace {

// A world with what spawning a floor needs, the way the game's plugins provide it.
class SpawnFloor : public ::testing::Test {
  protected:
    // Leaves a world with the resources but no floor. GoogleTest builds a new fixture for each
    // test, so floor numbers, events and asset counts start over each time.
    void SetUp() override { test_support::insert_floor_resources(world); }

    // Applies the command to the world at once. There is no app or schedule here, so the floor can
    // be examined as soon as this returns.
    void request(const MazeConfig& config, std::uint8_t floor) {
        spirewalk::maze::spawn_maze_command(config, floor)(world);
    }

    std::vector<Entity> roots() {
        std::vector<Entity> out;
        for (Entity e : world.query<Entity, engine::With<HexMaze>>()) {
            out.push_back(e);
        }
        return out;
    }
    // A missing floor is recorded as a failure but doesn't end the test: the caller carries on
    // with the placeholder entity, so the first reported failure is the one to read.
    Entity root_of(std::uint8_t number) {
        for (auto [e, floor] : world.query<Entity, Floor, engine::With<HexMaze>>()) {
            if (floor.number == number) {
                return e;
            }
        }
        ADD_FAILURE() << "no floor " << int(number);
        return Entity::placeholder();
    }
    std::size_t count_tiles() { return world.query<Entity, engine::With<Tile>>().count(); }
    std::size_t count_walls() { return world.query<Entity, engine::With<Wall>>().count(); }
    // Reads from position 0 each time and keeps no cursor, so repeated calls see the same events
    // until a test clears them.
    std::vector<TransitionFloor> events() {
        std::vector<TransitionFloor> out;
        world.resource<engine::Events<TransitionFloor>>().for_each_from(
            0, [&](const TransitionFloor& e) { out.push_back(e); });
        return out;
    }
    // Finds a tile by its name among the root's direct children, so {1, -2} is looked up as "Hex
    // (1,-2)". The name is read from every child passed on the way, so each child of a root must
    // carry one.
    Entity tile_at(Entity root, HexCoord pos) {
        const std::string name =
            "Hex (" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")";
        for (Entity tile : world.children_of(root)) {
            if (world.get<engine::Name>(tile)->value == name) {
                return tile;
            }
        }
        ADD_FAILURE() << "no tile " << name;
        return Entity::placeholder();
    }

    engine::World world;
};

// The seed is fixed at 12345, so two floors from this helper differ only in what the caller
// passes. Orientation 1 is the flat layout, 0 the pointy one.
MazeConfig config_with(HexCoord start, HexCoord end, std::uint16_t radius,
                       std::uint8_t orientation = 1) {
    GridLayout layout;
    layout.orientation = orientation;
    return MazeConfig(start, end, 12345, layout, radius);
}

}  // namespace

TEST_F(SpawnFloor, EnteringGameplayBuildsFloorOne) {
    spirewalk::maze::spawn_level_command(world);

    ASSERT_EQ(roots().size(), 1u);
    const Entity root = roots().front();
    EXPECT_EQ(world.get<engine::Name>(root)->value, "Floor 1");
    EXPECT_EQ(world.get<Floor>(root)->number, 1);
    EXPECT_TRUE(world.has<CurrentFloor>(root));
    EXPECT_TRUE(world.has<spirewalk::screens::gameplay::GameplayElement>(root));
    EXPECT_EQ(*world.get<engine::Visibility>(root), engine::Visibility::Visible);
    EXPECT_EQ(*world.get<Transform>(root), Transform::from_xyz(0.0f, 0.0f, 0.0f));
    const MazeConfig& config = *world.get<MazeConfig>(root);
    EXPECT_EQ(config.radius, 4);
    EXPECT_NE(config.start_pos, config.end_pos);
    EXPECT_TRUE(events().empty());

    // The root keeps the maze its tiles and walls were made from.
    const gridloom::maze::Maze& maze = *world.get<gridloom::maze::Maze>(root);
    // The count is the same for any seed: 61 tiles have 6 * 61 = 366 sides, and a maze with a
    // single path between any two tiles has 60 passages, each opening a side on both tiles, which
    // leaves 366 - 120 = 246. A wall between two tiles therefore counts twice, once for each.
    std::size_t wall_bits = 0;
    for (const gridloom::maze::MazeTile tile : maze) {
        wall_bits += static_cast<std::size_t>(std::popcount(tile.walls.bits()));
    }
    EXPECT_EQ(maze.size(), 61u);
    EXPECT_EQ(wall_bits, 246u);
    EXPECT_EQ(count_tiles(), 61u);
    EXPECT_EQ(count_walls(), 246u);
    EXPECT_EQ(world.children_of(root).size(), 61u);
    // Matching totals could still hide walls hung on the wrong tile, so each tile's children are
    // compared with its own wall bits.
    for (const gridloom::maze::MazeTile tile : maze) {
        const Entity entity = tile_at(root, tile.pos);
        EXPECT_EQ(world.parent_of(entity), root);
        const auto& walls = world.children_of(entity);
        EXPECT_EQ(walls.size(), static_cast<std::size_t>(std::popcount(tile.walls.bits())));
        for (Entity wall : walls) {
            EXPECT_TRUE(world.has<Wall>(wall));
            EXPECT_EQ(world.get<engine::Name>(wall)->value, "Wall");
        }
    }
}

TEST_F(SpawnFloor, StartAndEndTilesGetTheirPaletteMaterials) {
    const HexCoord start{-4, 2};
    const HexCoord end{1, 3};
    request(config_with(start, end, 4), 1);
    const Entity root = root_of(1);

    const auto material_of = [&](HexCoord pos) {
        return world.get<engine::MeshMaterial3d>(tile_at(root, pos))->material;
    };
    const auto& materials = world.resource<engine::Assets<engine::StandardMaterial>>();
    const auto emissive_of = [&](HexCoord pos) {
        return materials.get(material_of(pos))->emissive;
    };
    // Emissive colours are linear, so the palette's sRGB bytes are converted first: blue 0x83 is
    // 131 / 255 = 0.5137, which becomes about 0.227.
    EXPECT_NEAR(emissive_of(start).blue, 0.226966f, 1e-6f);  // "#286983"
    EXPECT_NEAR(emissive_of(end).red, 0.456411f, 1e-6f);     // "#b4637a"

    // {0, 0} is neither start nor end here, so its material serves as the reference for all the
    // ordinary tiles.
    const auto plain = material_of({0, 0});
    EXPECT_EQ(materials.get(plain)->emissive, engine::LinearRgba::rgba(10, 10, 10, 10));
    const auto mesh = world.get<engine::Mesh3d>(tile_at(root, start))->mesh;
    for (Entity tile : world.children_of(root)) {
        EXPECT_EQ(world.get<engine::Mesh3d>(tile)->mesh, mesh);
        const auto m = world.get<engine::MeshMaterial3d>(tile)->material;
        if (m != material_of(start) && m != material_of(end)) {
            EXPECT_EQ(m, plain);
        }
    }
    // Unused palette materials go with the record; tiles and walls keep four materials.
    auto& store = world.resource<engine::Assets<engine::StandardMaterial>>();
    // Dropped handles free their assets only once the drops are applied, so this must come before
    // the count. The four left are start, end, plain tile and wall; the two meshes are one for
    // tiles and one for walls.
    store.apply_drops();
    EXPECT_EQ(store.len(), 4u);
    EXPECT_EQ(world.resource<engine::Assets<engine::Mesh>>().len(), 2u);
}

TEST_F(SpawnFloor, TilesSitAtTheirWorldPositionsTurnedOnFlatLayouts) {
    // Components are x, y, z, w: sin 15° and cos 15° about Y, which is a turn of 30°. The
    // glm::quat constructor used further down takes w first, so its 1 is the identity rotation.
    const glm::quat turned = engine::quat_from_xyzw(0.0f, 0.2588190f, 0.0f, 0.9659258f);
    for (const std::uint8_t orientation : {1, 0}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        // Each orientation needs its own floor number, since a second request for floor 1 would be
        // ignored and the flat floor's tile would be checked again. Tile {1, -2} lands near (9,
        // 15.59) on the flat layout and near (0, 18) on the pointy one.
        const std::uint8_t number = orientation == 1 ? 1 : 2;
        request(config_with({0, 0}, {1, 0}, 2, orientation), number);
        const Transform& t = *world.get<Transform>(tile_at(root_of(number), {1, -2}));
        GridLayout layout;
        layout.orientation = orientation;
        const auto [x, z] = spirewalk::maze::components::hex_to_world(layout, {1, -2});
        EXPECT_EQ(t.translation, glm::vec3(x, 0.0f, z));
        EXPECT_EQ(t.rotation, orientation == 1 ? turned : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(t.scale, glm::vec3(1.0f));
    }
}

TEST_F(SpawnFloor, WallsOfAClosedTile) {
    // Radius 0: one tile, closed on all six sides.
    request(config_with({0, 0}, {0, 0}, 0), 1);
    const Entity tile = tile_at(root_of(1), {0, 0});
    const auto& walls = world.children_of(tile);
    ASSERT_EQ(walls.size(), 6u);

    // Places and rotations are relative to the tile, one row per direction in order, 60° apart.
    // The tile's own 30° turn brings them into line with the grid: row 0 points along +x here, and
    // in the world along (0.866, -0.5), the way to the neighbour at (9, -5.196).
    const struct {
        glm::vec3 translation;
        float x, y, z, w;
    } expected[] = {
        {{5.0f, 10.0f, 0.0f}, 0.5f, -0.5f, -0.5f, 0.5f},
        {{2.5f, 10.0f, -4.330127f}, 0.1830127f, -0.1830127f, -0.6830127f, 0.6830127f},
        {{-2.5f, 10.0f, -4.330127f}, -0.1830127f, 0.1830127f, -0.6830127f, 0.6830127f},
        {{-5.0f, 10.0f, 0.0f}, -0.5f, 0.5f, -0.5f, 0.5f},
        {{-2.5f, 10.0f, 4.330127f}, -0.6830127f, 0.6830127f, -0.1830127f, 0.1830127f},
        {{2.5f, 10.0f, 4.330127f}, -0.6830128f, 0.6830128f, 0.1830126f, -0.1830126f},
    };
    const Transform& tile_transform = *world.get<Transform>(tile);
    // Indexing by side relies on the walls being spawned in direction order. The tile is closed,
    // so no side is skipped and child number equals direction.
    for (std::size_t side = 0; side < 6; ++side) {
        SCOPED_TRACE("direction " + std::to_string(side));
        const Transform& t = *world.get<Transform>(walls[side]);
        EXPECT_NEAR(t.translation.x, expected[side].translation.x, 1e-6f);
        EXPECT_NEAR(t.translation.y, expected[side].translation.y, 1e-6f);
        EXPECT_NEAR(t.translation.z, expected[side].translation.z, 1e-6f);
        // A quaternion and its negative are the same rotation, but comparing component by
        // component pins the sign as well.
        EXPECT_NEAR(t.rotation.x, expected[side].x, 1.5e-7f);
        EXPECT_NEAR(t.rotation.y, expected[side].y, 1.5e-7f);
        EXPECT_NEAR(t.rotation.z, expected[side].z, 1.5e-7f);
        EXPECT_NEAR(t.rotation.w, expected[side].w, 1.5e-7f);
        EXPECT_EQ(t.scale, glm::vec3(1.0f));

        // In the world, the wall stands toward the neighbour in its direction, lying along the
        // shared edge: horizontal and across the line between the two centres.
        const Transform world_wall = tile_transform.mul_transform(t);
        const auto [nx, nz] = spirewalk::maze::components::hex_to_world(
            GridLayout{}, gridloom::HexDirection(static_cast<std::uint8_t>(side)).offset());
        // The tile stands at the origin, so the neighbour's centre and the wall's position both
        // serve directly as directions from it.
        const glm::vec2 toward = glm::normalize(glm::vec2(nx, nz));
        const glm::vec2 out(world_wall.translation.x, world_wall.translation.z);
        EXPECT_NEAR(glm::length(out), 5.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::normalize(out), toward), 1.0f, 1e-6f);
        // A wall's long axis is its local Y, so the rotation has to lay it flat and turn it square
        // to the line between the centres.
        const glm::vec3 along = world_wall.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(along.y, 0.0f, 1e-6f);
        EXPECT_NEAR(glm::dot(glm::vec2(along.x, along.z), toward), 0.0f, 1e-6f);
    }
}

TEST_F(SpawnFloor, ARequestForAnExistingFloorChangesNothing) {
    request(config_with({0, 0}, {1, 0}, 4), 1);
    request(config_with({1, 0}, {2, 0}, 5), 5);
    // Building floor 5 may have announced itself, so the events are emptied to leave only what the
    // repeated requests send.
    world.resource<engine::Events<TransitionFloor>>().clear();
    const std::size_t entities = world.entity_count();
    const std::size_t materials = world.resource<engine::Assets<engine::StandardMaterial>>().len();
    const MazeConfig before = *world.get<MazeConfig>(root_of(5));

    // Starts after the setup, so only the repeats are captured. Their start, end and radius differ
    // from those of the existing floors, so a rebuilt or overwritten floor 5 would show in its
    // configuration.
    engine::log::CaptureSink capture;
    request(config_with({3, 0}, {0, 3}, 9), 5);
    request(config_with({3, 0}, {0, 3}, 9), 1);
    EXPECT_EQ(world.entity_count(), entities);
    EXPECT_EQ(world.resource<engine::Assets<engine::StandardMaterial>>().len(), materials);
    EXPECT_EQ(*world.get<MazeConfig>(root_of(5)), before);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(capture.records().empty());
}

TEST_F(SpawnFloor, AHigherFloorStartsAboveAndAnnouncesItself) {
    spirewalk::maze::spawn_level_command(world);
    request(config_with({0, 0}, {1, 0}, 5), 2);

    ASSERT_EQ(roots().size(), 2u);
    const Entity root = root_of(2);
    EXPECT_EQ(world.get<engine::Name>(root)->value, "Floor 2");
    EXPECT_FALSE(world.has<CurrentFloor>(root));
    EXPECT_TRUE(world.has<CurrentFloor>(root_of(1)));
    EXPECT_EQ(world.get<Transform>(root)->translation, glm::vec3(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(world.get<MazeConfig>(root)->radius, 5);
    EXPECT_EQ(world.children_of(root).size(), 91u);
    // A floor of n tiles has 4n + 2 walls: 246 for the 61 tiles of radius 4, and 366 for the 91
    // tiles of radius 5.
    EXPECT_EQ(count_walls(), 246u + 4u * 91u + 2u);
    // Exactly one event: the first floor sends none, so this one belongs to floor 2.
    EXPECT_EQ(events(), std::vector<TransitionFloor>{TransitionFloor::Ascend});
}

// Both floors share seed and radius but differ in start, end and number. Letting any of those
// influence the maze's random draws would break the equality.
TEST_F(SpawnFloor, TheMazeDependsOnTheSeedAndRadiusOnly) {
    request(config_with({0, 0}, {1, 0}, 6), 3);
    request(config_with({-2, 1}, {4, -4}, 6), 4);
    EXPECT_EQ(*world.get<gridloom::maze::Maze>(root_of(3)),
              *world.get<gridloom::maze::Maze>(root_of(4)));
}

TEST_F(SpawnFloor, WithoutTheAssetStoresNothingIsSpawned) {
    world.remove_resource<engine::Assets<engine::Mesh>>();
    engine::log::CaptureSink capture;
    spirewalk::maze::spawn_level_command(world);
    EXPECT_TRUE(roots().empty());
    // Not even a bare root may be left behind when a store is missing, and the whole attempt logs
    // a single warning.
    EXPECT_EQ(world.entity_count(), 0u);
    EXPECT_EQ(capture.count(engine::log::Level::Warn), 1u);
}
