// The camera: where it starts, and how the zoom keys and the wheel move it along its line of
// sight within its limits.
#include "src/camera.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"

#include "tests/common/headless_app.hpp"

using engine::KeyCode;
using engine::MouseScrollUnit;
using engine::MouseWheel;
using spirewalk::camera::MainCamera;
using test_support::keys;

namespace {

// Runs the camera plugin in a headless app with a fixed 1/60 s frame and compares the camera's
// distance from the origin with a separately computed zoom rate. A test places the camera, feeds
// one frame of keys and wheel events, then reads the transform and a change flag that a PostUpdate
// system records. That flag tells a transform left alone from one written with the same value. The
// camera must be placed and a quiet frame run before the measured one, or the placing itself would
// count as a change.
constexpr float kStep = 1.0f / 60.0f;
// The length of (200, 200, 0), that is 200 times the square root of 2.
constexpr float kStartDistance = 282.84271f;

// Whether the camera's transform was written in the last frame.
struct ChangeWatch {
    // Overwritten every frame, so it speaks for the latest update only.
    bool changed = false;
};

// A headless app with the camera spawned at start-up and the zoom running; the first frame
// (delta 0) has run.
struct CameraApp {
    engine::App app;
    engine::Entity camera;

    CameraApp() {
        test_support::add_headless_clock(app, kStep);
        app.add_event<MouseWheel>();
        app.add_systems(engine::Startup, spirewalk::camera::spawn_camera);
        app.add_plugins(spirewalk::camera::plugin);
        app.init_resource<ChangeWatch>();
        app.add_systems(
            engine::PostUpdate,
            [](engine::Query<engine::Entity, engine::Changed<engine::Transform>,
                             engine::With<MainCamera>>
                   changed,
               engine::ResMut<ChangeWatch> watch) { watch.write().changed = !changed.is_empty(); });
        app.update();
        // Start-up systems have run by now, so the camera exists; the dereference needs exactly
        // one.
        camera = *app.world().query<engine::Entity, engine::With<MainCamera>>().single();
    }

    // Puts the camera at `distance` along its start direction and lets a quiet frame pass so
    // that the move itself no longer counts as a change.
    void place_at(float distance) {
        // Only the distance changes: the camera stays on its start line, so its start rotation
        // still aims at the origin.
        const glm::vec3 direction = glm::normalize(glm::vec3(200.0f, 200.0f, 0.0f));
        app.world().get_mut<engine::Transform>(camera)->write().translation = direction * distance;
        app.update();
    }

    // One frame with the keys held and the wheel events sent; the keys are let go after it.
    void frame(const std::vector<KeyCode>& held, const std::vector<MouseWheel>& wheel = {}) {
        for (KeyCode key : held) {
            keys(app).press(key);
        }
        auto& events = app.world().resource<engine::Events<MouseWheel>>();
        for (const MouseWheel& event : wheel) {
            events.send(event);
        }
        app.update();
        // Released after the update, so the zoom sees the keys as held for exactly one frame.
        for (KeyCode key : held) {
            keys(app).release(key);
        }
        // Drops the just-pressed and just-released marks, which would otherwise reach the next
        // frame.
        keys(app).clear_just();
    }

    // This refers to the live component, so a test must copy what it wants to compare before it
    // runs a frame.
    const engine::Transform& transform() { return *app.world().get<engine::Transform>(camera); }
    float distance() { return glm::length(transform().translation); }
    bool changed() { return app.world().resource<ChangeWatch>().changed; }
};

// Distance moved per wheel notch. It grows with the square root of the distance: 10 at 50, about
// 23.78 at the start and about 70.71 at 2500.
float rate_at(float distance) {
    return 10.0f * std::sqrt(distance / 50.0f);
}

}  // namespace

TEST(CameraSpawn, OneCameraAtTheStartLookingAtTheOriginAndDrawingTheInterface) {
    CameraApp fixture;
    engine::World& world = fixture.app.world();
    const engine::Entity camera = fixture.camera;
    ASSERT_NE(world.get<engine::Name>(camera), nullptr);
    EXPECT_EQ(world.get<engine::Name>(camera)->value, "Camera");
    EXPECT_TRUE(world.has<engine::Camera3d>(camera));
    EXPECT_TRUE(world.has<engine::IsDefaultUiCamera>(camera));

    const engine::Transform& transform = fixture.transform();
    EXPECT_EQ(transform.translation, glm::vec3(200.0f, 200.0f, 0.0f));
    EXPECT_EQ(transform.scale, glm::vec3(1.0f));
    // A quarter turn about Y, then 45 degrees down about X: x is -0.7071 * 0.3827 = -0.2706 and w
    // is 0.7071 * 0.9239 = 0.6533.
    EXPECT_FLOAT_EQ(transform.rotation.x, -0.27059805f);
    EXPECT_FLOAT_EQ(transform.rotation.y, 0.6532815f);
    EXPECT_FLOAT_EQ(transform.rotation.z, 0.27059805f);
    EXPECT_FLOAT_EQ(transform.rotation.w, 0.6532815f);
    // The rotation really does aim the view at the origin with the world's up above it.
    const glm::vec3 to_origin = glm::normalize(-transform.translation);
    EXPECT_NEAR(glm::dot(transform.forward(), to_origin), 1.0f, 1e-5f);
    EXPECT_GT(transform.up().y, 0.0f);
}

TEST(CameraZoom, KeysAndWheelMoveAlongTheLineOfSightWithinTheLimits) {
    // A held key moves 25 rates a second, so one frame at the start gives 23.78 * 25 / 60, about
    // 9.91.
    const float key_step = kStep * rate_at(kStartDistance) * 25.0f;
    struct Case {
        std::string name;
        float start;
        std::vector<KeyCode> held;
        std::vector<MouseWheel> wheel;
        float expected;
        // Whether the transform is written, not whether the distance differs: zooming against a
        // limit still writes the same distance.
        bool changed;
    };
    // The near overshoot asks for 60 - 30 = 30 and stops at 50. The far one asks for 2400 + 10 *
    // 69.28, about 3093, and stops at 2500. In the case of +3 and -3 notches at 60, clamping after
    // each event would stop at 50 and then move out past 80, so an unchanged 60 proves that the
    // events are summed first.
    const std::vector<Case> cases = {
        {"equal zooms in", kStartDistance, {KeyCode::Equal}, {}, kStartDistance - key_step, true},
        {"keypad plus zooms in",
         kStartDistance,
         {KeyCode::NumpadAdd},
         {},
         kStartDistance - key_step,
         true},
        {"minus zooms out", kStartDistance, {KeyCode::Minus}, {}, kStartDistance + key_step, true},
        {"keypad minus zooms out",
         kStartDistance,
         {KeyCode::NumpadSubtract},
         {},
         kStartDistance + key_step,
         true},
        {"opposite keys cancel",
         kStartDistance,
         {KeyCode::Equal, KeyCode::Minus},
         {},
         kStartDistance,
         false},
        {"opposite keypad keys cancel",
         kStartDistance,
         {KeyCode::NumpadAdd, KeyCode::NumpadSubtract},
         {},
         kStartDistance,
         false},
        {"nothing held", kStartDistance, {}, {}, kStartDistance, false},
        {"zoom in at the near limit", 50.0f, {KeyCode::Equal}, {}, 50.0f, true},
        {"zoom out at the far limit", 2500.0f, {KeyCode::Minus}, {}, 2500.0f, true},
        {"wheel overshoot stops at the near limit",
         60.0f,
         {},
         {{MouseScrollUnit::Line, 0.0f, 30.0f / rate_at(60.0f)}},
         50.0f,
         true},
        {"wheel overshoot stops at the far limit",
         2400.0f,
         {},
         {{MouseScrollUnit::Line, 0.0f, -10.0f}},
         2500.0f,
         true},
        {"one notch is a full rate, no frame time",
         kStartDistance,
         {},
         {{MouseScrollUnit::Line, 0.0f, 1.0f}},
         kStartDistance - rate_at(kStartDistance),
         true},
        {"wheel events add up",
         kStartDistance,
         {},
         {{MouseScrollUnit::Line, 0.0f, 1.0f}, {MouseScrollUnit::Line, 0.0f, 2.0f}},
         kStartDistance - 3.0f * rate_at(kStartDistance),
         true},
        {"wheel events add up before the clamp",
         60.0f,
         {},
         {{MouseScrollUnit::Line, 0.0f, 3.0f}, {MouseScrollUnit::Line, 0.0f, -3.0f}},
         60.0f,
         false},
        {"pixels count like lines",
         kStartDistance,
         {},
         {{MouseScrollUnit::Pixel, 0.0f, 2.0f}},
         kStartDistance - 2.0f * rate_at(kStartDistance),
         true},
        {"horizontal scrolling is ignored",
         kStartDistance,
         {},
         {{MouseScrollUnit::Line, 4.0f, 0.0f}},
         kStartDistance,
         false},
        {"keys and wheel together",
         kStartDistance,
         {KeyCode::Equal},
         {{MouseScrollUnit::Line, 0.0f, -1.0f}},
         kStartDistance - key_step + rate_at(kStartDistance),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case keeps held keys, unread events and change marks from leaking
        // into the next.
        CameraApp fixture;
        fixture.place_at(c.start);
        const glm::quat rotation = fixture.transform().rotation;
        const glm::vec3 direction = glm::normalize(fixture.transform().translation);
        const glm::vec3 before = fixture.transform().translation;

        fixture.frame(c.held, c.wheel);

        // The tolerance scales with the distance: 0.0005 at 50 and 0.025 at 2500.
        EXPECT_NEAR(fixture.distance(), c.expected, c.expected * 1e-5f);
        EXPECT_EQ(fixture.changed(), c.changed);
        if (!c.changed) {
            // Compared exactly, since a transform that wasn't written can't have picked up
            // rounding.
            EXPECT_EQ(fixture.transform().translation, before);
        }
        // A dot product of 1 means the camera stayed on its line and on the same side of the
        // origin; passing through it would give -1.
        EXPECT_NEAR(glm::dot(glm::normalize(fixture.transform().translation), direction), 1.0f,
                    1e-6f);
        EXPECT_EQ(fixture.transform().rotation, rotation);
    }
}

TEST(CameraZoom, HoldingAKeyKeepsZoomingEveryFrame) {
    CameraApp fixture;
    // Pressed once and never released, so later frames depend on the held state alone.
    keys(fixture.app).press(KeyCode::Equal);
    float previous = fixture.distance();
    for (int i = 0; i < 5; ++i) {
        fixture.app.update();
        // Without this the key would still count as just pressed, and a zoom that reacts only to
        // new presses would pass too.
        keys(fixture.app).clear_just();
        const float now = fixture.distance();
        // The rate is taken afresh from each frame's distance, so steps shrink on the way in:
        // 282.84 to about 272.93, then to about 263.20.
        EXPECT_NEAR(now, previous - kStep * rate_at(previous) * 25.0f, 1e-3f) << "frame " << i;
        previous = now;
    }
}

TEST(CameraZoom, DoesNothingUnlessExactlyOneCameraExists) {
    CameraApp fixture;
    engine::World& world = fixture.app.world();
    // At distance 100 the second camera is well within the limits, so a zoom that reached it would
    // show.
    const engine::Entity second =
        world.spawn(MainCamera{}, engine::Transform::from_xyz(0.0f, 100.0f, 0.0f));
    // Uses up the change mark from spawning the second camera.
    fixture.app.update();

    fixture.frame({KeyCode::Equal}, {{MouseScrollUnit::Line, 0.0f, 1.0f}});
    // The watch covers both cameras, so this rules out a write to either.
    EXPECT_FALSE(fixture.changed());
    EXPECT_EQ(fixture.transform().translation, glm::vec3(200.0f, 200.0f, 0.0f));
    EXPECT_EQ(world.get<engine::Transform>(second)->translation, glm::vec3(0.0f, 100.0f, 0.0f));

    world.despawn(second);
    world.despawn(fixture.camera);
    // With no camera left, the same input must pass without a failure and without a new camera
    // appearing.
    fixture.frame({KeyCode::Equal}, {{MouseScrollUnit::Line, 0.0f, 1.0f}});
    EXPECT_TRUE((world.query<engine::Entity, engine::With<MainCamera>>().is_empty()));
}
