// Spawning the player: where it stands, what it carries, its mesh and material, and the cases in
// which nothing is spawned.
#include "src/player/systems/spawn.hpp"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/name.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/player/commands.hpp"
#include "src/screens/gameplay.hpp"
#include "tests/src/player/player_world.hpp"

using namespace test_support::player;
using spirewalk::maze::components::GridLayout;
using spirewalk::maze::components::MazeConfig;
using spirewalk::maze::resources::GlobalMazeConfig;
using spirewalk::player::spawn_player_command;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementSpeed;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::components::Player;

namespace {

// A world as the gameplay set-up finds it: the stores, the shared sizes and floor 1.
class SpawnWorld : public ::testing::Test {
  protected:
    // The resources are in place before each test body, so a test that wants one absent has to
    // remove it.
    SpawnWorld() {
        world.init_resource<engine::Assets<engine::Mesh>>();
        world.init_resource<engine::Assets<engine::StandardMaterial>>();
        world.init_resource<GlobalMazeConfig>();
    }

    // Each call adds another current floor; calling it twice sets up the ambiguous case.
    engine::Entity add_floor(const MazeConfig& config) {
        return spawn_current_floor(world, config, gridloom::maze::Maze::filled(4));
    }
    // Returns every match rather than the first, so that tests can tell no player, one player and
    // several apart.
    std::vector<engine::Entity> players() {
        std::vector<engine::Entity> found;
        for (auto [entity, marker] : world.query<engine::Entity, Player>()) {
            found.push_back(entity);
        }
        return found;
    }
    // Shows whether a skipped spawn still left a mesh behind in the store.
    std::size_t meshes() { return world.resource<engine::Assets<engine::Mesh>>().len(); }

    engine::World world;
};

// The start tile and orientation go into the floor's own config, while `sizes` becomes the shared
// resource; `expected` depends on both.
struct PlacementCase {
    std::string name;
    HexCoord start;
    std::uint8_t orientation;
    GlobalMazeConfig sizes;
    glm::vec3 expected;

    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerPlacement : public SpawnWorld, public ::testing::WithParamInterface<PlacementCase> {};

}  // namespace

TEST_P(PlayerPlacement, StandsOnTheStartTileAtTheCapsuleHeight) {
    const PlacementCase& c = GetParam();
    // Replaces the default sizes from the fixture, and has to come before the command, which reads
    // them when it runs.
    world.insert_resource(c.sizes);
    add_floor(floor_config(c.start, {-2, 1}, c.orientation));

    spawn_player_command(world);

    const auto spawned = players();
    ASSERT_EQ(spawned.size(), 1u);
    const engine::Transform& transform = *world.get<engine::Transform>(spawned[0]);
    EXPECT_FLOAT_EQ(transform.translation.x, c.expected.x);
    EXPECT_FLOAT_EQ(transform.translation.y, c.expected.y);
    EXPECT_NEAR(transform.translation.z, c.expected.z, 1e-5f);
    // glm's quaternion constructor takes w first, so this is the identity: the capsule is not
    // turned.
    EXPECT_EQ(transform.rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(transform.scale, glm::vec3(1.0f));
}

// In the flat-topped cases (orientation 1) x is 9q and z is -10.392304 * (r + q / 2). For (-2, 3)
// that gives x = -18 and z = -10.392304 * 2 = -20.784609. The default height is 10 + 10.5 / 1.3 =
// 18.076923, 10.5 being the length of the capsule's cylinder. OtherSizes keeps the x and z of
// NextToTheCentre although its shared sizes differ, so those sizes affect the height alone.
INSTANTIATE_TEST_SUITE_P(
    Positions, PlayerPlacement,
    ::testing::Values(
        PlacementCase{"NextToTheCentre", {1, 0}, 1, {}, {9.0f, 18.076923f, -5.196152f}},
        PlacementCase{"Centre", {0, 0}, 1, {}, {0.0f, 18.076923f, 0.0f}},
        PlacementCase{"FarTile", {-2, 3}, 1, {}, {-18.0f, 18.076923f, -20.784609f}},
        // The floor's own layout decides x and z.
        PlacementCase{"PointyLayout", {1, 0}, 0, {}, {10.392304f, 18.076923f, 0.0f}},
        // Height from the shared sizes: 0.5 * 10 + (3.5 * 2) / 1.3.
        PlacementCase{
            "OtherSizes", {1, 0}, 1, {4.0f, 1.0f, 10.0f}, {9.0f, 10.384615f, -5.196152f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpawnWorld, ThePlayerCarriesItsNameMarkersAndDefaults) {
    add_floor(floor_config({1, 0}, {3, -1}));
    spawn_player_command(world);

    const auto spawned = players();
    ASSERT_EQ(spawned.size(), 1u);
    const engine::Entity player = spawned[0];
    ASSERT_NE(world.get<engine::Name>(player), nullptr);
    EXPECT_EQ(world.get<engine::Name>(player)->value, "Player");
    // Start and end tiles differ in this floor's config, so a player placed on the end tile would
    // be noticed.
    EXPECT_EQ(world.get<CurrentPosition>(player)->position, (HexCoord{1, 0}));
    EXPECT_EQ(world.get<MovementTarget>(player)->target, std::nullopt);
    EXPECT_FLOAT_EQ(world.get<MovementSpeed>(player)->speed, 100.0f);
    EXPECT_TRUE(world.has<spirewalk::screens::gameplay::GameplayElement>(player));
    EXPECT_EQ(*world.get<engine::Visibility>(player), engine::Visibility::Inherited);
    // A root: the floors move under it.
    EXPECT_EQ(world.parent_of(player), std::nullopt);
}

TEST_F(SpawnWorld, TheCapsuleAndItsMaterial) {
    add_floor(floor_config({0, 0}, {1, 0}));
    spawn_player_command(world);
    const auto spawned = players();
    ASSERT_EQ(spawned.size(), 1u);

    const auto* mesh_component = world.get<engine::Mesh3d>(spawned[0]);
    ASSERT_NE(mesh_component, nullptr);
    // The component holds only a handle; the geometry is looked up in the store the command added
    // it to.
    const engine::Mesh* mesh =
        world.resource<engine::Assets<engine::Mesh>>().get(mesh_component->mesh);
    ASSERT_NE(mesh, nullptr);
    // Radius 3 and a cylinder of 10.5: 16.5 tall, with the default tessellation.
    const engine::Mesh expected = engine::capsule(3.0f, 5.25f);
    EXPECT_EQ(mesh->positions, expected.positions);
    EXPECT_EQ(mesh->indices, expected.indices);
    EXPECT_EQ(mesh->uvs, expected.uvs);
    // Half the cylinder and one cap on each side of the middle: 2 * (5.25 + 3) = 16.5.
    EXPECT_FLOAT_EQ(mesh->compute_aabb().size().y, 16.5f);

    const auto* material_component = world.get<engine::MeshMaterial3d>(spawned[0]);
    ASSERT_NE(material_component, nullptr);
    const engine::StandardMaterial* material =
        world.resource<engine::Assets<engine::StandardMaterial>>().get(
            material_component->material);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->base_color, engine::Color::srgb_u8(40, 105, 131));
    // The glow is the base colour in linear light times 3. Red 40 of 255 is about 0.0212 linear,
    // which gives 0.0637; alpha is scaled too, from 1 to 3. A change of base colour therefore
    // needs new numbers here.
    EXPECT_NEAR(material->emissive.red, 0.0637f, 1e-4f);
    EXPECT_NEAR(material->emissive.green, 0.4238f, 1e-4f);
    EXPECT_NEAR(material->emissive.blue, 0.6809f, 1e-4f);
    EXPECT_FLOAT_EQ(material->emissive.alpha, 3.0f);
    // Everything else as the engine's default material has it.
    engine::StandardMaterial rest = *material;
    // With the two chosen fields put back to their defaults, one comparison covers all the others
    // that the material's equality looks at.
    rest.base_color = engine::StandardMaterial{}.base_color;
    rest.emissive = engine::StandardMaterial{}.emissive;
    EXPECT_EQ(rest, engine::StandardMaterial{});
}

// Two ways to lack a single current floor, tried in one world: first none at all, then two at
// once.
TEST_F(SpawnWorld, WithoutASingleCurrentFloorNothingIsSpawned) {
    spawn_player_command(world);
    EXPECT_TRUE(players().empty());

    add_floor(floor_config({0, 0}, {1, 0}));
    add_floor(floor_config({1, 0}, {0, 0}));
    spawn_player_command(world);
    EXPECT_TRUE(players().empty());
    // Nothing is added to the stores either.
    EXPECT_EQ(meshes(), 0u);
}

TEST_F(SpawnWorld, AFloorThatIsNotCurrentIsNotStoodOn) {
    // Spawned by hand with the same kinds of config and maze but without the helper that makes a
    // floor current, so only that difference can explain the missing player.
    world.spawn(spirewalk::floor::components::Floor{1}, floor_config({0, 0}, {1, 0}),
                gridloom::maze::Maze::filled(4));
    spawn_player_command(world);
    EXPECT_TRUE(players().empty());
}

TEST_F(SpawnWorld, AMissingResourceSkipsTheSpawn) {
    add_floor(floor_config({0, 0}, {1, 0}));
    // The floor is valid, so the missing sizes are the only reason to skip. The empty mesh store
    // shows that the command gives up before adding a mesh.
    world.remove_resource<GlobalMazeConfig>();
    spawn_player_command(world);
    EXPECT_TRUE(players().empty());
    EXPECT_EQ(meshes(), 0u);
}
