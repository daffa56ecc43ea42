// Culling and retained instance buffers in a whole app on the test machine's driver: what the
// renderer leaves out or keeps from last frame must never change what the frame shows.
#include "engine/visibility/culling.hpp"

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/clear_color.hpp"
#include "engine/render/frame_capture.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_plugin.hpp"
#include "engine/transform/transform_plugin.hpp"

#include "tests/common/hidden_window.hpp"

namespace {

using engine::Entity;
using engine::Transform;

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{250, 244, 237, 255};
constexpr std::uint64_t kRowBytes = 48;

// 200 x 150 pixels; the camera stands at z = 10 looking at the origin, where the view is 8.28
// units high (18.1 pixels per unit). Small red cubes (half-width 0.5) hang under roots.
class CullingTest : public ::testing::Test {
  protected:
    CullingTest() {
        app_.add_plugins(test_support::hidden_window("culling test", 200.0f, 150.0f),
                         engine::TransformPlugin{}, engine::RenderPlugin{});
        engine::World& world = app_.world();
        world.insert_resource(engine::ClearColor{engine::Color::srgb_u8(250, 244, 237)});
        cube_ = world.resource<engine::Assets<engine::Mesh>>().add(
            engine::extrusion_rectangle(1.0f, 1.0f, 1.0f));
        red_ = emissive(1.0f, 0.0f, 0.0f);
        blue_ = emissive(0.0f, 0.0f, 1.0f);
        world.spawn(
            engine::Camera3d{},
            Transform::from_xyz(0.0f, 0.0f, 10.0f).looking_at(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}));
    }

    engine::Handle<engine::StandardMaterial> emissive(float r, float g, float b) {
        engine::StandardMaterial material;
        material.base_color = engine::Color::black();
        material.emissive = engine::LinearRgba::rgb(r, g, b);
        return app_.world().resource<engine::Assets<engine::StandardMaterial>>().add(material);
    }

    Entity root_at(float x, float y = 0.0f, float z = 0.0f) {
        return app_.world().spawn(Transform::from_xyz(x, y, z), engine::Visibility::Inherited);
    }
    Entity cube_under(Entity root, Transform placement,
                      const engine::Handle<engine::StandardMaterial>* material = nullptr) {
        const Entity cube = app_.world().spawn(
            engine::Mesh3d{cube_}, engine::MeshMaterial3d{material ? *material : red_}, placement);
        app_.world().add_child(root, cube);
        return cube;
    }

    void set_culling(engine::Culling culling) { app_.world().insert_resource(culling); }
    engine::Screenshot frame() { return engine::capture_frame(app_); }
    const engine::RenderStats& stats() {
        return app_.world().resource<engine::RenderContext>().renderer().stats();
    }
    // The pixel where a point of the z = 0 plane shows.
    static Rgba at(const engine::Screenshot& shot, float x, float y) {
        const float scale = 150.0f / 8.2842712f;
        return shot.pixel(static_cast<std::uint32_t>(100.0f + x * scale),
                          static_cast<std::uint32_t>(75.0f - y * scale));
    }
    void move(Entity entity, float x, float y = 0.0f, float z = 0.0f) {
        app_.world().get_mut<Transform>(entity)->write().translation = {x, y, z};
    }

    engine::App app_;
    engine::Handle<engine::Mesh> cube_;
    engine::Handle<engine::StandardMaterial> red_;
    engine::Handle<engine::StandardMaterial> blue_;
};

TEST_F(CullingTest, AnOffViewSubtreeIsSkippedWhileTheOnViewOneIsDrawn) {
    const Entity near = root_at(0.0f);
    cube_under(near, Transform::identity());
    cube_under(near, Transform::from_xyz(2.0f, 0.0f, 0.0f));
    const Entity far = root_at(100.0f);
    for (int i = 0; i < 10; ++i) {
        cube_under(far, Transform::from_xyz(0.0f, static_cast<float>(i), 0.0f));
    }
    frame();
    const engine::Screenshot culled = frame();
    EXPECT_EQ(at(culled, 0.0f, 0.0f), kRed);
    EXPECT_EQ(at(culled, 2.0f, 0.0f), kRed);
    EXPECT_EQ(stats().groups_outside, 1u);
    EXPECT_EQ(stats().instances, 2u) << "the off-view subtree's ten cubes cost nothing";

    set_culling(engine::Culling::none());
    const engine::Screenshot all = frame();
    EXPECT_EQ(stats().groups_outside, 0u);
    EXPECT_EQ(stats().instances, 12u);
    EXPECT_EQ(all.rgba, culled.rgba) << "culling left out something in view";
}

// A subtree reaching far out of the view is drawn only where it is in view.
TEST_F(CullingTest, ThePartOfASubtreeFarOutOfViewIsSkipped) {
    const Entity root = root_at(0.0f);
    cube_under(root, Transform::identity());
    const float far = 3.0f * engine::RetainedInstances::kCellSize;
    for (int i = 0; i < 5; ++i) {
        cube_under(root, Transform::from_xyz(far, static_cast<float>(i), 0.0f));
    }
    const engine::Screenshot shot = frame();
    EXPECT_EQ(at(shot, 0.0f, 0.0f), kRed);
    EXPECT_EQ(stats().groups_outside, 0u);
    EXPECT_EQ(stats().instances, 1u);
    set_culling(engine::Culling::none());
    EXPECT_EQ(frame().rgba, shot.rgba);
    EXPECT_EQ(stats().instances, 6u);
}

TEST_F(CullingTest, ASubtreeThatEntersTheViewIsDrawnInThatFrame) {
    const Entity root = root_at(100.0f);
    cube_under(root, Transform::identity());
    frame();
    EXPECT_EQ(stats().instances, 0u);
    // From far outside to the left of the view, and from behind the camera.
    for (const glm::vec3 place : {glm::vec3(-2.5f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 30.0f),
                                  glm::vec3(1.5f, 1.0f, 0.0f)}) {
        move(root, place.x, place.y, place.z);
        const engine::Screenshot shot = frame();
        if (place.z > 10.0f) {
            EXPECT_EQ(stats().instances, 0u) << "behind the camera";
            continue;
        }
        EXPECT_EQ(at(shot, place.x, place.y), kRed) << "at " << place.x << "," << place.y;
        EXPECT_EQ(stats().instances, 1u);
    }
}

// The GPU copy changes only where instances changed: nothing on a still frame, one row for
// one moved cube, and the moved cube shows where it now is.
TEST_F(CullingTest, AMovedInstanceIsDrawnWhereItNowIsAndOnlyItsRowIsUploaded) {
    const Entity root = root_at(0.0f);
    const Entity left = cube_under(root, Transform::from_xyz(-2.0f, 0.0f, 0.0f));
    cube_under(root, Transform::identity());
    cube_under(root, Transform::from_xyz(2.0f, 0.0f, 0.0f));
    frame();
    EXPECT_EQ(stats().uploaded_bytes, 3 * kRowBytes);
    frame();
    EXPECT_EQ(stats().uploaded_bytes, 0u) << "a still frame uploads nothing";

    move(left, -2.0f, 1.5f);
    const engine::Screenshot shot = frame();
    EXPECT_EQ(stats().uploaded_bytes, kRowBytes);
    EXPECT_EQ(at(shot, -2.0f, 1.5f), kRed);
    EXPECT_EQ(at(shot, -2.0f, 0.0f), kClear);
    EXPECT_EQ(at(shot, 0.0f, 0.0f), kRed);
    EXPECT_EQ(at(shot, 2.0f, 0.0f), kRed);

    // Moving the root moves every instance under it.
    move(root, 0.0f, -1.0f);
    const engine::Screenshot moved = frame();
    EXPECT_EQ(stats().uploaded_bytes, 3 * kRowBytes);
    EXPECT_EQ(at(moved, 0.0f, -1.0f), kRed);
    EXPECT_EQ(at(moved, 2.0f, -1.0f), kRed);
    EXPECT_EQ(at(moved, 0.0f, 0.5f), kClear);
}

TEST_F(CullingTest, HiddenInstancesDisappearAndAReShownSubtreeComesBack) {
    const Entity root = root_at(0.0f);
    const Entity middle = cube_under(root, Transform::identity());
    cube_under(root, Transform::from_xyz(2.0f, 0.0f, 0.0f));
    struct Case {
        const char* name;
        Entity hidden;
        bool middle_shows;
        bool right_shows;
    };
    for (const Case& c :
         {Case{"one cube", middle, false, true}, Case{"the root", root, false, false}}) {
        SCOPED_TRACE(c.name);
        frame();
        app_.world().get_mut<engine::Visibility>(c.hidden)->set(engine::Visibility::Hidden);
        const engine::Screenshot hidden = frame();
        EXPECT_EQ(at(hidden, 0.0f, 0.0f) == kRed, c.middle_shows);
        EXPECT_EQ(at(hidden, 2.0f, 0.0f) == kRed, c.right_shows);
        EXPECT_EQ(stats().instances, (c.middle_shows ? 1u : 0u) + (c.right_shows ? 1u : 0u));
        app_.world().get_mut<engine::Visibility>(c.hidden)->set(engine::Visibility::Inherited);
        const engine::Screenshot shown = frame();
        EXPECT_EQ(at(shown, 0.0f, 0.0f), kRed);
        EXPECT_EQ(at(shown, 2.0f, 0.0f), kRed);
    }
    // Despawning a cube takes its instance away for good.
    app_.world().despawn(middle);
    const engine::Screenshot gone = frame();
    EXPECT_EQ(at(gone, 0.0f, 0.0f), kClear);
    EXPECT_EQ(stats().instances, 1u);
}

// A blue wall just in front of the camera hides a red subtree behind it: from the frame after
// its query, the hidden subtree is not drawn; when the wall goes, it shows again at once or,
// at the latest, one frame later.
TEST_F(CullingTest, ASubtreeHiddenBehindANearerOneIsLeftOutUntilUncovered) {
    const Entity wall_root = root_at(0.0f, 0.0f, 5.0f);
    Transform wall = Transform::identity();
    wall.scale = {20.0f, 20.0f, 0.2f};
    cube_under(wall_root, wall, &blue_);
    const Entity behind = root_at(0.0f);
    cube_under(behind, Transform::identity());
    cube_under(behind, Transform::from_xyz(1.0f, 0.0f, 0.0f));

    frame();
    const engine::Screenshot covered = frame();
    EXPECT_EQ(at(covered, 0.0f, 0.0f), kBlue);
    EXPECT_EQ(stats().groups_occluded, 1u);
    EXPECT_EQ(stats().instances, 1u) << "only the wall is drawn";

    set_culling(engine::Culling::none());
    EXPECT_EQ(frame().rgba, covered.rgba);
    EXPECT_EQ(stats().instances, 3u);
    set_culling(engine::Culling{});
    frame();

    move(wall_root, 100.0f, 0.0f, 5.0f);
    const engine::Screenshot first = frame();
    const bool at_once = at(first, 0.0f, 0.0f) == kRed;
    const engine::Screenshot second = frame();
    EXPECT_EQ(at(second, 0.0f, 0.0f), kRed) << "drawn at once: " << at_once;
    EXPECT_EQ(at(second, 1.0f, 0.0f), kRed);
    EXPECT_EQ(stats().groups_occluded, 0u);
}

// Most of a subtree behind a nearer wall, one cube peeking out past the wall's edge: the
// subtree must still be drawn, since part of its bounds shows.
TEST_F(CullingTest, ASubtreePeekingOutFromBehindANearerOneIsDrawn) {
    const Entity wall_root = root_at(-8.75f, 0.0f, 5.0f);
    Transform wall = Transform::identity();
    wall.scale = {20.0f, 20.0f, 0.2f};
    cube_under(wall_root, wall, &blue_);
    const Entity behind = root_at(0.0f);
    for (const float x : {-5.0f, -3.0f, -1.0f, 1.0f, 3.0f}) {
        cube_under(behind, Transform::from_xyz(x, 0.0f, 0.0f));
    }
    for (int i = 0; i < 3; ++i) {
        const engine::Screenshot shot = frame();
        EXPECT_EQ(at(shot, 3.2f, 0.0f), kRed) << "frame " << i;
        EXPECT_EQ(at(shot, 0.0f, 0.0f), kBlue) << "frame " << i;
        EXPECT_EQ(stats().groups_occluded, 0u);
    }
}

}  // namespace
