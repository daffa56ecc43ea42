// Bounds and the frustum test that culling relies on: a box must never be reported outside
// while any part of it is in view.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/transform/global_transform.hpp"
#include "engine/visibility/aabb.hpp"
#include "engine/visibility/frustum.hpp"

namespace {

using engine::Aabb;
using engine::Frustum;
using engine::Transform;

// Checks box arithmetic and frustum tests against values worked out by hand. The Aabb tests
// transform and grow boxes and compare the corners, and the frustum test builds one camera's
// volume and asks which cubes reach into it. The cases are tables, so a new one is a new row. This
// helper compares per component with a small tolerance, because a rotation matrix built from a
// float angle is not exact.
void expect_vec3_near(glm::vec3 actual, glm::vec3 expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
    }
}

TEST(Aabb, TransformedBoxEnclosesTheMovedTurnedAndScaledCorners) {
    const Aabb unit{{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}};
    struct Case {
        const char* name;
        Transform transform;
        Aabb expected;
    };
    Transform turned = Transform::from_xyz(0.0f, 0.0f, 0.0f);
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // Scale acts before the move: y -2..2 halves to -1..1, then rises by 10 to 9..11, while x
    // doubles to -2..2.
    Transform scaled = Transform::from_xyz(0.0f, 10.0f, 0.0f);
    scaled.scale = {2.0f, 0.5f, 1.0f};
    const Case cases[] = {
        {"moved",
         Transform::from_xyz(5.0f, 0.0f, -1.0f),
         {{4.0f, -2.0f, -4.0f}, {6.0f, 2.0f, 2.0f}}},
        {"quarter turn swaps x and z", turned, {{-3.0f, -2.0f, -1.0f}, {3.0f, 2.0f, 1.0f}}},
        {"scaled and lifted", scaled, {{-2.0f, 9.0f, -3.0f}, {2.0f, 11.0f, 3.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Aabb box = unit.transformed(c.transform.compute_matrix());
        expect_vec3_near(box.min, c.expected.min);
        expect_vec3_near(box.max, c.expected.max);
    }
}

TEST(Aabb, EmptyBoxGrowsToWhatItMeetsAndStaysEmptyWhenTransformed) {
    Aabb box = Aabb::empty();
    EXPECT_TRUE(box.is_empty());
    EXPECT_TRUE(box.transformed(Transform::from_xyz(1.0f, 2.0f, 3.0f).compute_matrix()).is_empty());
    box.grow({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    box.grow({{-1.0f, 2.0f, 0.5f}, {0.0f, 3.0f, 0.5f}});
    EXPECT_FALSE(box.is_empty());
    // Growing gives the union's enclosing box, so the gap between y 1 and y 2 is covered too.
    // Exact comparison works because each bound is copied from one of the two inputs.
    EXPECT_EQ(box, (Aabb{{-1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f}}));
}

// A camera at (0, 0, 10) looking down -Z with a 90 degree field of view, near 1, far 100.
Frustum camera_frustum() {
    engine::PerspectiveProjection projection;
    projection.fov = glm::radians(90.0f);
    projection.near = 1.0f;
    projection.far = 100.0f;
    const engine::GlobalTransform eye = engine::GlobalTransform::from_xyz(0.0f, 0.0f, 10.0f);
    // The inverse of the eye's matrix takes world points into camera space before the projection
    // applies, so the frustum tests boxes in world coordinates.
    return Frustum::from_clip_from_world(projection.compute_matrix(1.0f) *
                                         glm::inverse(eye.compute_matrix()));
}

TEST(Frustum, KeepsBoxesThatReachIntoTheViewAndDropsThoseWhollyOutside) {
    const Frustum frustum = camera_frustum();
    struct Case {
        const char* name;
        glm::vec3 centre;
        float half;
        bool inside;
    };
    // At 90 degrees and aspect 1 the half-width equals the distance from the eye: 10 at z = 0, 11
    // at z = -1. The cube at x = -10.5 has its centre outside but reaches -9.5, so it stays. The
    // near plane is z = 9 and the far plane z = -90. The cube around the camera just meets z = 9,
    // so contact counts as inside. The huge box has all its corners outside, so testing corners
    // alone would lose it.
    const Case cases[] = {
        {"in front", {0.0f, 0.0f, 0.0f}, 1.0f, true},
        {"straddling the left side", {-10.5f, 0.0f, 0.0f}, 1.0f, true},
        {"just past the left side", {-13.0f, 0.0f, 0.0f}, 1.0f, false},
        {"above the top side", {0.0f, 15.0f, 0.0f}, 1.0f, false},
        {"behind the camera", {0.0f, 0.0f, 20.0f}, 1.0f, false},
        {"around the camera", {0.0f, 0.0f, 10.0f}, 1.0f, true},
        {"touching the near plane", {0.0f, 0.0f, 9.5f}, 1.0f, true},
        {"past the far plane", {0.0f, 0.0f, -95.0f}, 2.0f, false},
        {"reaching back from past the far plane", {0.0f, 0.0f, -92.0f}, 3.0f, true},
        {"a huge box around everything", {0.0f, 0.0f, 0.0f}, 1000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Aabb box{c.centre - glm::vec3(c.half), c.centre + glm::vec3(c.half)};
        EXPECT_EQ(frustum.intersects(box), c.inside);
    }
    EXPECT_FALSE(frustum.intersects(Aabb::empty())) << "an empty box holds nothing to draw";
}

}  // namespace
