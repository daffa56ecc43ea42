// The render plugin in a whole app on the test machine's driver (offscreen under CTest): a
// known scene is drawn, read back and checked pixel by pixel.
#include "engine/render/render_plugin.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/clear_color.hpp"
#include "engine/render/frame_capture.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_set.hpp"
#include "engine/transform/transform_plugin.hpp"
#include "engine/window/window_plugin.hpp"

#include "tests/common/hidden_window.hpp"

namespace {

using engine::App;
using engine::Assets;
using engine::Entity;
using engine::Mesh;
using engine::StandardMaterial;
using engine::Transform;

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba kRed{255, 0, 0, 255};
// The same sRGB bytes the fixture gives to ClearColor, so background pixels can be compared
// exactly.
constexpr Rgba kClear{250, 244, 237, 255};

// The pixel positions and image sizes checked below depend on this size.
engine::WindowPlugin small_window() {
    return test_support::hidden_window("render test", 200.0f, 150.0f);
}

// A camera 10 units in front of the origin looking at it, and an emissive red cube (half-width
// 1) at the origin under a parent entity.
class RenderPluginTest : public ::testing::Test {
  protected:
    RenderPluginTest() {
        // The plugins go in before anything else, since the lines below already use the asset
        // stores from the world.
        app_.add_plugins(small_window(), engine::TransformPlugin{}, engine::RenderPlugin{});
        engine::World& world = app_.world();
        world.insert_resource(engine::ClearColor{engine::Color::srgb_u8(250, 244, 237)});
        cube_mesh_ = world.resource<Assets<Mesh>>().add(engine::extrusion_rectangle(2, 2, 2));
        StandardMaterial red;
        // Black base colour leaves the emissive term to give the pixel its colour, so the scene
        // needs no light and the cube reads back as exact red.
        red.base_color = engine::Color::black();
        red.emissive = engine::LinearRgba::rgb(1.0f, 0.0f, 0.0f);
        red_ = world.resource<Assets<StandardMaterial>>().add(red);
        world.spawn(
            engine::Camera3d{},
            Transform::from_xyz(0.0f, 0.0f, 10.0f).looking_at(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}));
        // The parent carries its own Visibility and Transform because tests hide and move the cube
        // through it.
        parent_ = world.spawn(Transform::identity(), engine::Visibility::Inherited);
        // Spawned without a transform or visibility on purpose;
        // MeshComponentsBringPlacementAndVisibility checks that these arrive with the mesh
        // components.
        cube_ = world.spawn(engine::Mesh3d{cube_mesh_}, engine::MeshMaterial3d{red_});
        world.add_child(parent_, cube_);
    }

    // Each call advances the app and draws a new frame, so a change made to the world before the
    // call shows in the returned image.
    engine::Screenshot frame() { return engine::capture_frame(app_); }
    // The numbers belong to the frame drawn last, so read them after frame().
    const engine::RenderStats& stats() {
        return app_.world().resource<engine::RenderContext>().renderer().stats();
    }
    Rgba centre(const engine::Screenshot& shot) {
        return shot.pixel(shot.width / 2, shot.height / 2);
    }

    // Declared first and so destroyed last: the handles below are released while the app still
    // exists.
    App app_;
    engine::Handle<Mesh> cube_mesh_;
    engine::Handle<StandardMaterial> red_;
    Entity parent_;
    Entity cube_;
};

TEST_F(RenderPluginTest, DrawsTheSceneOverTheClearColour) {
    app_.update();
    const engine::Screenshot shot = frame();
    ASSERT_EQ(shot.width, 200u);
    ASSERT_EQ(shot.height, 150u);
    // The cube's front face is 9 units from the camera, where the view is about 7.46 units high.
    // Its 2 units cover about 40 of the 150 rows, so the opposite corners must show background.
    EXPECT_EQ(shot.pixel(0, 0), kClear);
    EXPECT_EQ(shot.pixel(199, 149), kClear);
    EXPECT_EQ(centre(shot), kRed);
    EXPECT_EQ(stats().draw_calls, 1u);
    EXPECT_EQ(stats().instances, 1u);
}

TEST_F(RenderPluginTest, MeshComponentsBringPlacementAndVisibility) {
    EXPECT_NE(app_.world().get<engine::GlobalTransform>(cube_), nullptr);
    EXPECT_NE(app_.world().get<engine::InheritedVisibility>(cube_), nullptr);
    // The camera was spawned with its marker and a transform only.
    EXPECT_EQ((app_.world()
                   .query<engine::Camera3d, engine::Camera, engine::PerspectiveProjection,
                          engine::GlobalTransform, engine::InheritedVisibility>()
                   .count()),
              1u);
}

TEST_F(RenderPluginTest, HidingTheParentRemovesTheCubeFromTheNextFrame) {
    // A frame with the cube visible comes first, so the next check proves that the cube was
    // removed and not that it never appeared.
    EXPECT_EQ(centre(frame()), kRed);
    app_.world().get_mut<engine::Visibility>(parent_)->set(engine::Visibility::Hidden);
    EXPECT_EQ(centre(frame()), kClear);
    EXPECT_EQ(stats().instances, 0u) << "hidden entities cost nothing on the GPU";
    app_.world().get_mut<engine::Visibility>(parent_)->set(engine::Visibility::Inherited);
    EXPECT_EQ(centre(frame()), kRed);
}

TEST_F(RenderPluginTest, MovingTheParentMovesTheCube) {
    // The cube has half-width 1 and now spans x = 2 to 4, which uncovers the centre of the image.
    // Only the parent is touched, so the move has to reach the cube through the hierarchy.
    app_.world().get_mut<Transform>(parent_)->write().translation.x = 3.0f;
    const engine::Screenshot shot = frame();
    EXPECT_EQ(centre(shot), kClear);
    // The view is 2 * 10 * tan(22.5 degrees) = 8.28 units wide at the cube, 200 pixels.
    EXPECT_EQ(shot.pixel(100 + 72, 75), kRed);
}

TEST_F(RenderPluginTest, MeshWhoseAssetIsGoneDrawsNothing) {
    EXPECT_EQ(centre(frame()), kRed);
    // Removes the asset while the entity and the fixture still hold handles to it, so the renderer
    // meets a handle whose id leads to nothing.
    app_.world().resource<Assets<Mesh>>().remove(cube_mesh_.id());
    EXPECT_EQ(centre(frame()), kClear);
    EXPECT_EQ(stats().draw_calls, 0u);

    // A handle to nothing at all, and a material that is gone, are no different.
    app_.world().spawn(engine::Mesh3d{}, engine::MeshMaterial3d{red_});
    // This mesh exists and would cover the centre if drawn; only its material handle is empty.
    const Entity no_material = app_.world().spawn(
        engine::Mesh3d{
            app_.world().resource<Assets<Mesh>>().add(engine::extrusion_rectangle(2, 2, 2))},
        engine::MeshMaterial3d{});
    EXPECT_EQ(centre(frame()), kClear);
    // An entity that can't be drawn is skipped, not removed from the world.
    EXPECT_TRUE(app_.world().is_alive(no_material));
}

TEST_F(RenderPluginTest, DroppingTheLastHandleFreesTheMesh) {
    EXPECT_EQ(centre(frame()), kRed);
    app_.world().despawn(cube_);
    // The entity's handle went with the despawn and this one is the last. Without this line the
    // mesh would stay in the store.
    cube_mesh_ = {};
    // The store is checked after a whole frame, so the mesh need not vanish the moment its handle
    // does.
    frame();
    EXPECT_TRUE(app_.world().resource<Assets<Mesh>>().is_empty());
    EXPECT_EQ(stats().draw_calls, 0u);
}

TEST_F(RenderPluginTest, ChangedMaterialIsUploadedAgain) {
    // Draws once with the old colour, so the material is already in use by the renderer when it
    // changes.
    EXPECT_EQ(centre(frame()), kRed);
    // The asset is edited in place and the cube keeps the same handle, so the renderer must notice
    // the change in the asset itself.
    app_.world().resource<Assets<StandardMaterial>>().get_mut(red_)->emissive =
        engine::LinearRgba::rgb(0.0f, 0.0f, 1.0f);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(centre(frame()), (Rgba{0, 0, 255, 255}));
}

TEST_F(RenderPluginTest, ScreenshotRequestWithAPathWritesAPng) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "spirewalk_render_plugin_frame.png";
    // A file left by an earlier run would otherwise satisfy the exists() check.
    std::filesystem::remove(path);
    app_.world().resource<engine::Events<engine::ScreenshotRequest>>().send({path});
    app_.update();
    EXPECT_TRUE(std::filesystem::exists(path));
    bool saved = false;
    // Reads the events from the very first one. If none was sent, saved stays false and the test
    // fails.
    app_.world().resource<engine::Events<engine::ScreenshotCaptured>>().for_each_from(
        0, [&](const engine::ScreenshotCaptured& e) {
            saved = e.saved && e.path == path && e.image.width == 200u;
        });
    EXPECT_TRUE(saved);
    // Reached even after a failed check, since EXPECT macros don't leave the test.
    std::filesystem::remove(path);
}

TEST_F(RenderPluginTest, WithoutACameraOnlyTheClearColourIsDrawn) {
    for (Entity camera : app_.world().query<Entity, engine::With<engine::Camera3d>>()) {
        // The camera entity stays and is only switched off; no component is added or removed while
        // the query is being walked.
        app_.world().get_mut<engine::Camera>(camera)->write().is_active = false;
    }
    EXPECT_EQ(centre(frame()), kClear);
}

// Uses no fixture, because the fixture always adds a window. An update without one must pass
// quietly, and only the explicit capture reports an error.
TEST(RenderPluginHeadless, WithoutAWindowNothingIsDrawnAndCapturingSaysSo) {
    App app;
    app.add_plugins(engine::TransformPlugin{}, engine::RenderPlugin{});
    app.world().spawn(engine::Mesh3d{}, engine::MeshMaterial3d{});
    app.update();
    EXPECT_FALSE(app.world().contains_resource<engine::RenderFrame>());
    // The two failures have different types: runtime_error when the render plugin is there but has
    // no window, logic_error when the app has no plugins at all. Neither type derives from the
    // other, so each check tells the cases apart.
    EXPECT_THROW(engine::capture_frame(app), std::runtime_error);
    App bare;
    EXPECT_THROW(engine::capture_frame(bare), std::logic_error);
}

}  // namespace
