// The tile prism, the wall bar and the seventeen materials of a floor.
#include "src/maze/assets.hpp"

#include <cmath>

#include <gtest/gtest.h>

using engine::Assets;
using engine::LinearRgba;
using engine::Mesh;
using engine::StandardMaterial;
using spirewalk::maze::assets::create_maze_assets;
using spirewalk::maze::assets::MazeAssets;
using spirewalk::maze::resources::GlobalMazeConfig;

namespace {

// Both stores belong to the fixture, and googletest builds a new fixture for each test, so counts
// start from nothing. create() fills the stores and returns handles; mesh() and material() turn
// those handles back into the stored values.
class MazeAssetsTest : public ::testing::Test {
  protected:
    // Each call adds a full set of assets to the same two stores, so a test that calls it twice
    // must expect doubled counts. Without an argument the configuration's own defaults apply.
    MazeAssets create(const GlobalMazeConfig& config = {}) {
        return create_maze_assets(meshes, materials, config);
    }
    // The lookup is dereferenced unchecked, so the handle must come from this fixture's store. A
    // handle made with other stores has to be looked up there, as the comparison test below does.
    const Mesh& mesh(const engine::Handle<Mesh>& handle) { return *meshes.get(handle); }
    const StandardMaterial& material(const engine::Handle<StandardMaterial>& handle) {
        return *materials.get(handle);
    }

    Assets<Mesh> meshes;
    Assets<StandardMaterial> materials;
};

// Comparing axis by axis lets a failure name the axis that is off.
void expect_vec3_near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The three colour channels pass through the sRGB curve and may differ in the last digits; alpha
// does not, so it must match exactly.
void expect_linear_near(const LinearRgba& actual, const LinearRgba& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-6f);
    EXPECT_NEAR(actual.green, expected.green, 1e-6f);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-6f);
    EXPECT_EQ(actual.alpha, expected.alpha);
}

}  // namespace

TEST_F(MazeAssetsTest, AddsTwoMeshesAndSeventeenMaterials) {
    const MazeAssets assets = create();
    EXPECT_EQ(meshes.len(), 2u);
    // Fifteen palette materials, plus one for plain tiles and one for walls.
    EXPECT_EQ(materials.len(), 17u);
    ASSERT_EQ(assets.palette_materials.size(), 15u);
    // The cast relies on the palette members being numbered 0 to 14 without gaps. Together with
    // the size check above, finding all fifteen proves that the map holds no other key.
    for (std::uint8_t i = 0; i < 15; ++i) {
        const auto member = static_cast<spirewalk::theme::palette::rose_pine::PaletteColor>(i);
        ASSERT_TRUE(assets.palette_materials.contains(member)) << int(i);
        EXPECT_TRUE(materials.contains(assets.palette_materials.at(member).id()));
    }
    // A second floor builds its own.
    create();
    // The second result is discarded at once, yet its assets still count, because releasing
    // handles does not shrink a store until its drops are applied.
    EXPECT_EQ(meshes.len(), 4u);
    EXPECT_EQ(materials.len(), 34u);
}

TEST_F(MazeAssetsTest, TilePrismStandsUprightWithCornersOnTheZAxis) {
    const Mesh& prism = mesh(create().hex_mesh);
    EXPECT_EQ(prism.validate(), "");
    const engine::Aabb box = prism.compute_aabb();
    // With hexagon size 6 the corners lie 6 from the axis, so z reaches 6 and x reaches 6 *
    // sqrt(3) / 2 = 5.196152. The height of 20 is centred on the origin, giving y from -10 to 10.
    expect_vec3_near(box.min, {-5.196152f, -10.0f, -6.0f}, 1e-5f);
    expect_vec3_near(box.max, {5.196152f, 10.0f, 6.0f}, 1e-5f);
    // Every vertex is one of the twelve corners: (0, +-6) and (+-5.196152, +-3) at y = +-10.
    for (const glm::vec3& p : prism.positions) {
        EXPECT_NEAR(std::abs(p.y), 10.0f, 1e-5f);
        // A side corner gives sqrt(5.196152^2 + 3^2) = sqrt(27 + 9) = 6, the same distance as a
        // corner on the z axis.
        EXPECT_NEAR(std::hypot(p.x, p.z), 6.0f, 1e-5f);
        const bool on_z_axis = std::abs(p.x) < 1e-5f && std::abs(std::abs(p.z) - 6.0f) < 1e-5f;
        const bool side_corner =
            std::abs(std::abs(p.x) - 5.196152f) < 1e-5f && std::abs(std::abs(p.z) - 3.0f) < 1e-5f;
        EXPECT_TRUE(on_z_axis || side_corner) << p.x << "," << p.y << "," << p.z;
    }
    // The caps face straight up and down; the sides are horizontal.
    int up = 0;
    int down = 0;
    for (const glm::vec3& n : prism.normals) {
        if (n.y > 0.999f) {
            ++up;
        } else if (n.y < -0.999f) {
            ++down;
        } else {
            EXPECT_NEAR(n.y, 0.0f, 1e-6f);
        }
    }
    // Six per cap means each cap has its own corner vertices. Sharing them with the sides would
    // tilt the normals, and they would fail the horizontal check above.
    EXPECT_EQ(up, 6);
    EXPECT_EQ(down, 6);
}

TEST_F(MazeAssetsTest, WallBarHasItsLengthAlongY) {
    const Mesh& bar = mesh(create().wall_mesh);
    EXPECT_EQ(bar.validate(), "");
    const glm::vec3 size = bar.compute_aabb().size();
    EXPECT_NEAR(size.x, 1.0f, 1e-6f);
    EXPECT_NEAR(size.y, 6.8000002f, 1e-6f);
    EXPECT_NEAR(size.z, 1.0f, 1e-6f);
    // Half of 6.8 on either side of the origin: the bar is centred, so whoever places it positions
    // its middle and not one end.
    expect_vec3_near(bar.compute_aabb().min, {-0.5f, -3.4000001f, -0.5f}, 1e-6f);
}

TEST_F(MazeAssetsTest, MeshesFollowHexSizeAndHeightOnly) {
    const MazeAssets assets = create({.hex_size = 12.0f, .second_value = 1.0f, .height = 4.0f});
    // Size 12 gives a width of 12 * sqrt(3) = 20.784609 and a depth of 2 * 12 = 24, while the
    // height of 4 is taken as it stands.
    expect_vec3_near(mesh(assets.hex_mesh).compute_aabb().size(), {20.784609f, 4.0f, 24.0f}, 1e-4f);
    // Twice the hexagon size doubles all three sides of the bar, from 1 x 6.8 x 1 to 2 x 13.6 x 2.
    // The height of 4 leaves no trace in it.
    expect_vec3_near(mesh(assets.wall_mesh).compute_aabb().size(), {2.0f, 13.6f, 2.0f}, 1e-4f);

    // The second value plays no part.
    Assets<Mesh> other_meshes;
    Assets<StandardMaterial> other_materials;
    const MazeAssets a = create();
    const MazeAssets b = create_maze_assets(
        other_meshes, other_materials, {.hex_size = 6.0f, .second_value = 99.0f, .height = 20.0f});
    // Equal inputs go through the same arithmetic, so the positions can be compared exactly,
    // without a tolerance.
    EXPECT_EQ(mesh(a.hex_mesh).positions, other_meshes.get(b.hex_mesh)->positions);
    EXPECT_EQ(mesh(a.wall_mesh).positions, other_meshes.get(b.wall_mesh)->positions);
    EXPECT_EQ(material(a.hex_material), *other_materials.get(b.hex_material));
    for (const auto member : spirewalk::theme::palette::rose_pine::kAllPaletteColors) {
        EXPECT_EQ(material(a.palette_materials.at(member)),
                  *other_materials.get(b.palette_materials.at(member)));
    }
}

TEST_F(MazeAssetsTest, Materials) {
    const MazeAssets assets = create();

    // Starting from a default material and changing one field makes the comparison cover the
    // remaining fields too, so an extra setting on the real material would fail here.
    StandardMaterial hex;
    hex.emissive = LinearRgba::rgba(10.0f, 10.0f, 10.0f, 10.0f);
    EXPECT_EQ(material(assets.hex_material), hex);

    StandardMaterial wall;
    wall.base_color = engine::Color::black();
    EXPECT_EQ(material(assets.wall_material), wall);

    // Palette members glow in their colour, converted to linear; everything else default.
    const StandardMaterial& start = material(assets.palette_material(
        static_cast<spirewalk::theme::palette::rose_pine::PaletteColor>(9)));
    expect_linear_near(start.emissive, {0.021219f, 0.141263f, 0.226966f, 1.0f});
    EXPECT_EQ(start.base_color, engine::Color::white());
    const StandardMaterial& end = material(assets.palette_material(
        static_cast<spirewalk::theme::palette::rose_pine::PaletteColor>(6)));
    expect_linear_near(end.emissive, {0.456411f, 0.124772f, 0.194618f, 1.0f});
    EXPECT_EQ(end.base_color, engine::Color::white());
    // Blackening the glow must give back a default material, which shows that the glow is the one
    // field a palette material changes.
    StandardMaterial plain = start;
    plain.emissive = LinearRgba::black();
    EXPECT_EQ(plain, StandardMaterial{});

    // First and last members: "#faf4ed" and "#cecacd".
    expect_linear_near(
        material(assets.palette_material(
                     static_cast<spirewalk::theme::palette::rose_pine::PaletteColor>(0)))
            .emissive,
        engine::Color::srgb_u8(250, 244, 237).to_linear());
    expect_linear_near(
        material(assets.palette_material(
                     static_cast<spirewalk::theme::palette::rose_pine::PaletteColor>(14)))
            .emissive,
        engine::Color::srgb_u8(206, 202, 205).to_linear());
    // A member that does not exist falls back to the default material reference.
    EXPECT_EQ(assets.palette_material(
                  static_cast<spirewalk::theme::palette::rose_pine::PaletteColor>(15)),
              engine::Handle<StandardMaterial>{});
}
