// The GL renderer on a real context (offscreen under CTest): read-back pixels of known scenes.
#include "engine/render/renderer.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/mesh_builders.hpp"
#include "engine/window/window.hpp"

namespace {

using engine::Color;
using engine::DrawList;
using engine::LinearRgba;
using engine::Renderer;
using engine::StandardMaterial;
using engine::Transform;

using Rgba = std::array<std::uint8_t, 4>;

constexpr glm::uvec2 size{64u, 64u};
// These are the background bytes divided by 255, for example 250 / 255 = 0.98039216. They must
// stay in step with background_bytes, which the tests compare exactly.
const Color background = Color::srgb(0.98039216f, 0.95686275f, 0.92941177f);
const Rgba background_bytes{250, 244, 237, 255};

// The ids are chosen here and used both for uploading and in draw lists. Tests that need an absent
// asset use 98 and 99, so those two must stay free.
constexpr engine::RenderAssetId cube_mesh = 1;
constexpr engine::RenderAssetId red = 10;
constexpr engine::RenderAssetId glowing_white = 11;
constexpr engine::RenderAssetId black = 12;
constexpr engine::RenderAssetId start_blue = 13;

glm::mat4 at(float x, float y, float z) {
    return Transform::from_xyz(x, y, z).compute_matrix();
}

// Expected byte of a channel lit by the ambient term plus emission (saturating at 1).
std::uint8_t lit_byte(float base_linear, float emissive, float ambient) {
    // Light is summed in linear space and encoded last. The clamp matters: a sum above 1 would
    // encode above 255 and wrap around in the cast to a byte. Emission of 1 on a black base gives
    // 255.
    const float light = std::min(base_linear * ambient + emissive, 1.0f);
    return static_cast<std::uint8_t>(std::lround(engine::linear_to_srgb(light) * 255.0f));
}

// Alpha is left out of the comparison. The default tolerance of one byte absorbs rounding
// differences between the CPU formula and the GPU.
void expect_rgb_near(const Rgba& actual, const Rgba& expected, int tolerance = 1) {
    for (int c = 0; c < 3; ++c) {
        // The casts to int in the message make the bytes print as numbers; the stream would show
        // them as characters.
        EXPECT_NEAR(actual[c], expected[c], tolerance)
            << "channel " << c << ": got (" << int(actual[0]) << ", " << int(actual[1]) << ", "
            << int(actual[2]) << ")";
    }
}

class RendererTest : public ::testing::Test {
  protected:
    // It is static because the constructor calls it to build window_, before the members exist.
    // The hidden window still supplies the GL context that the renderer draws with.
    static engine::WindowSettings settings() {
        engine::WindowSettings s;
        s.resolution.width = static_cast<float>(size.x);
        s.resolution.height = static_cast<float>(size.y);
        s.visible = false;
        return s;
    }

    RendererTest() : window_(settings()) {
        renderer_.upload_mesh(cube_mesh, 1, engine::extrusion_rectangle(2.0f, 2.0f, 2.0f));
        // One material object is edited and uploaded again for each id, so an upload has to use
        // the values as they are at the call. Both fields are set before each upload, so nothing
        // carries over from the previous material.
        StandardMaterial m;
        m.base_color = Color::black();
        m.emissive = LinearRgba::rgb(1.0f, 0.0f, 0.0f);
        renderer_.upload_material(red, 1, m);
        m.base_color = Color::white();
        // Emission this far above 1 saturates each channel, so the tile comes out pure white
        // whatever the ambient light adds.
        m.emissive = LinearRgba::rgba(10.0f, 10.0f, 10.0f, 10.0f);
        renderer_.upload_material(glowing_white, 1, m);
        m.base_color = Color::black();
        m.emissive = LinearRgba::black();
        renderer_.upload_material(black, 1, m);
        m.base_color = Color::white();
        m.emissive = Color::srgb_u8(40, 105, 131).to_linear();
        renderer_.upload_material(start_blue, 1, m);
    }

    // Camera 10 units in front of the origin on +Z, looking at it.
    engine::View3d view() const {
        engine::View3d v;
        v.camera = engine::GlobalTransform::from(
            Transform::from_xyz(0.0f, 0.0f, 10.0f).looking_at(glm::vec3(0.0f), {0, 1, 0}));
        return v;
    }

    // The order matters: pixels are read after drawing but before end_frame(). The statistics are
    // still there afterwards, and the tests check them once this returns.
    engine::Screenshot render(const DrawList& list, const engine::View3d& v) {
        renderer_.begin_frame(size, background);
        renderer_.draw_3d(v, list);
        engine::Screenshot shot = renderer_.read_pixels();
        renderer_.end_frame();
        return shot;
    }
    engine::Screenshot render(const DrawList& list) { return render(list, view()); }

    // The declaration order is needed. The window creates the GL context, and constructing a
    // Renderer without one throws. Members are destroyed in reverse, so the renderer goes while
    // its context still exists.
    engine::Window window_;
    Renderer renderer_;
};

TEST_F(RendererTest, ClearColourAtTheCornersAndTheObjectAtTheCentre) {
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    const engine::Screenshot shot = render(list);
    ASSERT_EQ(shot.width, size.x);
    ASSERT_EQ(shot.height, size.y);
    EXPECT_EQ(shot.pixel(0, 0), background_bytes);
    EXPECT_EQ(shot.pixel(63, 63), background_bytes);
    EXPECT_EQ(shot.pixel(32, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(renderer_.stats().draw_calls, 1u);
    EXPECT_EQ(renderer_.stats().instances, 1u);
}

TEST_F(RendererTest, MaterialsLookAsTheSceneNeedsThem) {
    // Glowing tile, black wall, start tile side by side (cube half-width 1 is about 8 pixels).
    DrawList list;
    // The cubes are 2 wide and 2.5 apart, so gaps of half a unit keep the three sampled columns
    // clear of each other.
    list.add(cube_mesh, glowing_white, at(-2.5f, 0.0f, 0.0f));
    list.add(cube_mesh, black, at(0.0f, 0.0f, 0.0f));
    list.add(cube_mesh, start_blue, at(2.5f, 0.0f, 0.0f));
    // The view is kept in a variable because the expected colour of the start tile depends on its
    // ambient value.
    const engine::View3d v = view();
    const engine::Screenshot shot = render(list, v);

    // This projects x onto a pixel column at distance 10, where half the picture spans 10 *
    // tan(22.5 degrees) = 4.142 units. For x = 2.5 it gives 32 + 19.3, so column 51; for x = -2.5
    // it gives column 12.
    const auto column = [](float x) {
        return static_cast<std::uint32_t>(32.0f + x / (10.0f * std::tan(0.3926991f)) * 32.0f);
    };
    // Saturated white and pure black leave no room for rounding, so the tolerance is 0. The start
    // tile depends on computed lighting and is allowed to be one byte off.
    expect_rgb_near(shot.pixel(column(-2.5f), 32), {255, 255, 255, 255}, 0);
    expect_rgb_near(shot.pixel(column(0.0f), 32), {0, 0, 0, 255}, 0);
    const LinearRgba e = Color::srgb_u8(40, 105, 131).to_linear();
    expect_rgb_near(shot.pixel(column(2.5f), 32),
                    {lit_byte(1.0f, e.red, v.ambient), lit_byte(1.0f, e.green, v.ambient),
                     lit_byte(1.0f, e.blue, v.ambient), 255});
    EXPECT_EQ(renderer_.stats().draw_calls, 3u);
}

TEST_F(RendererTest, NearerSurfaceHidesFartherOne) {
    DrawList list;
    // Drawn first but nearer: the depth test must keep it in front.
    list.add(cube_mesh, red, at(0.0f, 0.0f, 2.0f));
    // With the camera at z = 10, the front faces are 7 and 11 units away and overlap at the centre
    // pixel. Without the depth test the later white cube could cover the red one.
    list.add(cube_mesh, glowing_white, at(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(render(list).pixel(32, 32), (Rgba{255, 0, 0, 255}));
}

TEST_F(RendererTest, BackFacesAreCulledUnlessTheMaterialSaysOtherwise) {
    // The camera sits inside the cube, so it sees only back faces.
    engine::View3d inside = view();
    // From the origin the camera faces a wall one unit away and sees it from behind. The default
    // cull mode drops back faces, so the clear colour shows through.
    inside.camera = engine::GlobalTransform::from(Transform::from_xyz(0.0f, 0.0f, 0.0f));
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(render(list, inside).pixel(32, 32), background_bytes);

    StandardMaterial both_sides;
    both_sides.base_color = Color::black();
    both_sides.emissive = LinearRgba::rgb(1.0f, 0.0f, 0.0f);
    both_sides.cull_mode = std::nullopt;
    // Version 2 marks this as a change to the material already stored under the id. A cull mode of
    // nullopt turns culling off, and the inner wall then appears.
    renderer_.upload_material(red, 2, both_sides);
    EXPECT_EQ(render(list, inside).pixel(32, 32), (Rgba{255, 0, 0, 255}));
}

TEST_F(RendererTest, TopRowComesFirstInTheReadBack) {
    DrawList list;
    // A height of 3 units is about 23 pixels, which puts the cube's centre near row 9. Row 54 is
    // its mirror image (63 - 9). GL returns the bottom row first, so without a flip the two
    // results would swap.
    list.add(cube_mesh, red, at(0.0f, 3.0f, 0.0f));
    const engine::Screenshot shot = render(list);
    EXPECT_EQ(shot.pixel(32, 9), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(shot.pixel(32, 54), background_bytes);
}

TEST_F(RendererTest, DrawCallsGrowWithPairsNotInstances) {
    renderer_.upload_mesh(2, 1, engine::capsule(0.1f, 0.1f));
    DrawList list;
    // The value i % 4 runs through the four pairs: cube and red, capsule and red, cube and black,
    // capsule and black, with 100 instances each. Neighbours in the list differ, so four draw
    // calls are possible only if equal pairs are gathered into one batch.
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>(i % 20) * 0.2f - 2.0f;
        const float y = static_cast<float>(i / 20) * 0.2f - 2.0f;
        list.add(i % 2 == 0 ? cube_mesh : 2, i % 4 < 2 ? red : black, at(x, y, -5.0f));
    }
    render(list);
    EXPECT_EQ(renderer_.stats().draw_calls, 4u);
    EXPECT_EQ(renderer_.stats().instances, 400u);
}

TEST_F(RendererTest, MissingMeshOrMaterialDrawsNothing) {
    DrawList list;
    // One entry lacks its mesh and the other its material, and each is enough to skip the draw.
    list.add(99, red, at(0.0f, 0.0f, 0.0f));
    list.add(cube_mesh, 98, at(0.0f, 0.0f, 0.0f));
    const engine::Screenshot shot = render(list);
    EXPECT_EQ(shot.pixel(32, 32), background_bytes);
    EXPECT_EQ(renderer_.stats().draw_calls, 0u);

    // This covers an asset that was present and is then taken away, as opposed to an id that was
    // not uploaded. A fresh list keeps the two cases apart.
    renderer_.remove_material(red);
    DrawList removed;
    removed.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(render(removed).pixel(32, 32), background_bytes);
}

TEST_F(RendererTest, BrokenMeshIsRefusedAndDrawsNothing) {
    engine::Mesh broken = engine::extrusion_rectangle(2.0f, 2.0f, 2.0f);
    // Three indices are added so that the count still divides by three. The single fault is then
    // the value 100000, far beyond the cube's vertices.
    broken.indices.push_back(100000);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(renderer_.upload_mesh(cube_mesh, 2, broken));
    // A refused upload also discards version 1, the intact cube from the constructor. The id ends
    // up with no mesh at all, so outdated geometry is not drawn in its place.
    EXPECT_FALSE(renderer_.mesh_version(cube_mesh).has_value());
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(render(list).pixel(32, 32), background_bytes);
}

TEST_F(RendererTest, MeshIsUploadedAgainOnlyWhenItsVersionChanges) {
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    // Column 50 is off the small cube but on a cube of width 8.
    const engine::Mesh big = engine::extrusion_rectangle(8.0f, 8.0f, 2.0f);
    // The geometry differs but the version is the same, so the upload is ignored and the small
    // cube, which ends near column 40, is still drawn. Changing a mesh without raising its version
    // has no effect.
    renderer_.upload_mesh(cube_mesh, 1, big);
    EXPECT_EQ(render(list).pixel(50, 32), background_bytes);
    renderer_.upload_mesh(cube_mesh, 2, big);
    EXPECT_EQ(renderer_.mesh_version(cube_mesh), 2u);
    EXPECT_EQ(render(list).pixel(50, 32), (Rgba{255, 0, 0, 255}));
}

TEST_F(RendererTest, ViewportPlacesTheViewFromTheTopLeft) {
    engine::View3d v = view();
    // The viewport is the top half, so its centre is row 16. GL counts viewports from the bottom
    // edge, so the offset has to be converted to 64 - 0 - 32 = 32; without that the cube would
    // land on row 48.
    v.viewport = engine::Viewport{{0u, 0u}, {64u, 32u}};
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    const engine::Screenshot shot = render(list, v);
    EXPECT_EQ(shot.pixel(32, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(shot.pixel(32, 48), background_bytes);
}

TEST_F(RendererTest, ZeroSizeViewportOrTargetSkipsDrawing) {
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    engine::View3d v = view();
    // A viewport of zero width has nothing to draw into and no usable aspect ratio. The frame as a
    // whole is still cleared, as the background pixel shows.
    v.viewport = engine::Viewport{{0u, 0u}, {0u, 32u}};
    EXPECT_EQ(render(list, v).pixel(32, 32), background_bytes);
    EXPECT_EQ(renderer_.stats().draw_calls, 0u);

    // With an empty target the frame is marked as skipped, yet the usual calls may still follow in
    // their normal order. Drawing does nothing, and reading back gives an image of width 0.
    renderer_.begin_frame({0u, 0u}, background);
    EXPECT_TRUE(renderer_.frame_skipped());
    renderer_.draw_3d(view(), list);
    EXPECT_EQ(renderer_.stats().draw_calls, 0u);
    EXPECT_EQ(renderer_.read_pixels().width, 0u);
    renderer_.end_frame();
}

TEST_F(RendererTest, EmptyBatchesAreDroppedAfterAnUnusedFrame) {
    DrawList list;
    list.add(cube_mesh, red, at(0.0f, 0.0f, 0.0f));
    // The first clear() empties the batch but keeps it, so a list refilled with the same pair can
    // reuse it. The second finds it still empty, with nothing added in between, and drops it.
    list.clear();
    EXPECT_EQ(list.batches().size(), 1u) << "kept for reuse";
    list.clear();
    EXPECT_TRUE(list.batches().empty());
    render(list);
    EXPECT_EQ(renderer_.stats().draw_calls, 0u);
}

TEST(RendererWithoutContext, Throws) {
    // No window exists here: the one in the fixture is a member and is destroyed with its test, so
    // there is no GL context for the renderer to use.
    EXPECT_THROW(Renderer(), std::runtime_error);
}

}  // namespace
