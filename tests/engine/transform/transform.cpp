// Transform composition, orientation and world-space (global) transforms of nested entities.
#include "engine/transform/transform.hpp"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/transform/global_transform.hpp"

namespace {

using engine::GlobalTransform;
using engine::Transform;

constexpr float pi = std::numbers::pi_v<float>;

// The tolerance is absolute and applies to each component, so a failure names the axis that is
// off.
void expect_near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void expect_same_rotation(const glm::quat& actual, const glm::quat& expected) {
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations: 1 or -1 when they agree, which the absolute value folds together.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-6f)
        << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

TEST(Transform, LookingAtTheOriginFromTheCameraPosition) {
    const Transform camera =
        Transform::from_xyz(200.0f, 200.0f, 0.0f).looking_at(glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // A 90 degree turn about Y takes the view from -Z to -X, then 45 degrees down about the
    // camera's own X. Multiplied out, x is -sin(22.5) * cos(45) = -0.2706 and w is cos(22.5) *
    // cos(45) = 0.6533.
    const glm::quat expected =
        engine::quat_from_xyzw(-0.27059805f, 0.6532815f, 0.27059805f, 0.6532815f);
    // Compared by component, so the sign of the quaternion matters here, unlike in
    // expect_same_rotation.
    EXPECT_NEAR(camera.rotation.x, expected.x, 1e-6f);
    EXPECT_NEAR(camera.rotation.y, expected.y, 1e-6f);
    EXPECT_NEAR(camera.rotation.z, expected.z, 1e-6f);
    EXPECT_NEAR(camera.rotation.w, expected.w, 1e-6f);
    expect_near(camera.forward(), glm::normalize(glm::vec3(-1.0f, -1.0f, 0.0f)), 1e-6f);
    EXPECT_GT(camera.up().y, 0.0f);
}

// The view direction (0, -1, 0) is parallel to the up vector, so their cross product is zero and
// gives no sideways axis. Normalizing it would yield NaN, which fails both checks below.
TEST(Transform, LookingStraightDownStillGivesAValidRotation) {
    const Transform t =
        Transform::from_xyz(0.0f, 10.0f, 0.0f).looking_at(glm::vec3(0.0f), glm::vec3(0, 1, 0));
    expect_near(t.forward(), {0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(glm::length(t.rotation), 1.0f, 1e-6f);
}

TEST(Transform, MatrixAppliesScaleThenRotationThenTranslation) {
    const Transform t = Transform::from_xyz(1.0f, 2.0f, 3.0f)
                            .with_rotation(glm::angleAxis(pi / 2.0f, glm::vec3(0, 1, 0)))
                            .with_scale({2.0f, 2.0f, 2.0f});
    // (1,0,0) scaled to (2,0,0), turned about Y to (0,0,-2), moved.
    expect_near(glm::vec3(t.compute_matrix() * glm::vec4(1, 0, 0, 1)), {1.0f, 2.0f, 1.0f});
    // The direct route for a point must agree with the route through the matrix.
    expect_near(t.transform_point({1, 0, 0}), {1.0f, 2.0f, 1.0f});
}

TEST(Transform, RotateYTurnsAboutTheParentAxis) {
    Transform t = Transform::from_rotation(glm::angleAxis(pi / 2.0f, glm::vec3(1, 0, 0)));
    t.rotate_y(pi / 2.0f);
    // The Y turn stands on the left, so it applies after the rotation already there. In the other
    // order it would turn about the object's own, already tilted Y axis.
    const glm::quat expected = glm::angleAxis(pi / 2.0f, glm::vec3(0, 1, 0)) *
                               glm::angleAxis(pi / 2.0f, glm::vec3(1, 0, 0));
    expect_same_rotation(t.rotation, expected);
}

TEST(Transform, FromMatrixRecoversTheParts) {
    const Transform t = Transform::from_xyz(4.0f, -5.0f, 6.0f)
                            .with_rotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))))
                            .with_scale({1.0f, 2.0f, 3.0f});
    // Three different scales show up any mix-up of axes. They are positive because a mirrored
    // matrix can be split into rotation and scale in more than one way.
    const Transform back = Transform::from_matrix(t.compute_matrix());
    expect_near(back.translation, t.translation);
    expect_near(back.scale, t.scale);
    expect_same_rotation(back.rotation, t.rotation);
}

// A floor root, a tile and a wall: each placed relative to its parent.
TEST(GlobalTransform, NestedTransformsCompose) {
    const Transform floor = Transform::from_xyz(0.0f, 200.0f, 0.0f);
    // The quaternion holds sin(15) and cos(15) degrees, half the angle, so this is a 30 degree
    // turn about Y.
    const Transform tile =
        Transform::from_xyz(9.0f, 0.0f, -5.196152f)
            .with_rotation(engine::quat_from_xyzw(0.0f, 0.2588190f, 0.0f, 0.9659258f));
    const Transform wall = Transform::from_xyz(5.0f, 10.0f, 0.0f);

    const GlobalTransform floor_global = GlobalTransform::from(floor);
    const GlobalTransform tile_global = floor_global.mul_transform(tile);
    const GlobalTransform wall_global = tile_global.mul_transform(wall);

    // The floor neither turns nor scales, so it only adds its 200 to the tile's height.
    expect_near(tile_global.translation(), {9.0f, 200.0f, -5.196152f});
    // The tile's 30 degree turn carries the wall: 5 units at -30 degrees about Y.
    expect_near(wall_global.translation(), {9.0f + 5.0f * std::cos(pi / 6.0f), 210.0f,
                                            -5.196152f - 5.0f * std::sin(pi / 6.0f)});

    // Composing the local transforms first gives the same world placement.
    const Transform combined = floor.mul_transform(tile).mul_transform(wall);
    expect_near(GlobalTransform::from(combined).translation(), wall_global.translation());
    // Grouping the products differently must not matter: floor * (tile * wall) places the wall
    // where (floor * tile) * wall does.
    expect_near((floor_global * GlobalTransform::from(tile.mul_transform(wall))).translation(),
                wall_global.translation());
}

TEST(GlobalTransform, ParentScaleAndRotationReachTheChild) {
    const GlobalTransform parent =
        GlobalTransform::from(Transform::from_xyz(1.0f, 0.0f, 0.0f)
                                  .with_rotation(glm::angleAxis(pi, glm::vec3(0, 0, 1)))
                                  .with_scale({2.0f, 2.0f, 2.0f}));
    const GlobalTransform child = parent.mul_transform(Transform::from_xyz(1.0f, 1.0f, 0.0f));
    // (1,1,0) scaled to (2,2,0), half-turned to (-2,-2,0), moved to (-1,-2,0).
    expect_near(child.translation(), {-1.0f, -2.0f, 0.0f});
    // The child has a scale of 1 of its own, so the 2 read back from its world matrix comes from
    // the parent.
    expect_near(child.compute_transform().scale, {2.0f, 2.0f, 2.0f});
}

}  // namespace
