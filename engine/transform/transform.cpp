// Transform construction, orientation and composition.
#include "engine/transform/transform.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform Transform::from_translation(const glm::vec3& translation) {
    Transform t;
    t.translation = translation;
    return t;
}

Transform Transform::from_rotation(const glm::quat& rotation) {
    Transform t;
    t.rotation = rotation;
    return t;
}

Transform Transform::from_scale(const glm::vec3& scale) {
    Transform t;
    t.scale = scale;
    return t;
}

// Reads the translation from the fourth column and each axis's scale from the length of its basis
// column, then builds the rotation from the columns divided by those scales.
Transform Transform::from_matrix(const glm::mat4& matrix) {
    Transform t;
    t.translation = glm::vec3(matrix[3]);
    glm::vec3 x(matrix[0]);
    glm::vec3 y(matrix[1]);
    glm::vec3 z(matrix[2]);
    float sx = glm::length(x);
    const float sy = glm::length(y);
    const float sz = glm::length(z);
    // A mirrored basis keeps a proper rotation by flipping one axis's scale.
    if (glm::dot(glm::cross(x, y), z) < 0.0f) {
        // The sign goes to x whichever axis was mirrored: diag(1, -1, 1) comes back as scale (-1,
        // 1, 1) with a half turn about z, which multiplies out to the same matrix.
        sx = -sx;
    }
    t.scale = {sx, sy, sz};
    // A zero scale would divide by zero here, so a flattened matrix keeps its scale but gets the
    // identity rotation.
    if (sx != 0.0f && sy != 0.0f && sz != 0.0f) {
        t.rotation = glm::normalize(glm::quat_cast(glm::mat3(x / sx, y / sy, z / sz)));
    }
    return t;
}

Transform Transform::with_translation(const glm::vec3& t) const {
    Transform result = *this;
    result.translation = t;
    return result;
}

Transform Transform::with_rotation(const glm::quat& r) const {
    Transform result = *this;
    result.rotation = r;
    return result;
}

Transform Transform::with_scale(const glm::vec3& s) const {
    Transform result = *this;
    result.scale = s;
    return result;
}

Transform Transform::looking_at(const glm::vec3& target, const glm::vec3& up) const {
    Transform result = *this;
    result.look_at(target, up);
    return result;
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 direction = target - translation;
    // A target at the transform's own position gives no direction to normalize, so the rotation
    // stays as it was.
    if (glm::dot(direction, direction) == 0.0f) {
        return;
    }
    // Forward is -Z, so the local +Z axis points away from the target.
    const glm::vec3 back = glm::normalize(-direction);
    glm::vec3 right = glm::cross(up, back);
    // Looking straight along up: any right-angle axis will do.
    if (glm::dot(right, right) < 1e-12f) {
        // Takes x unless back lies nearly along it, so the cross product cannot vanish. With back
        // = (0, 1, 0), right becomes (0, 0, 1).
        right = std::abs(back.x) < 0.9f ? glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), back)
                                        : glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), back);
    }
    right = glm::normalize(right);
    // Already unit length, since back and right are perpendicular unit vectors.
    const glm::vec3 new_up = glm::cross(back, right);
    rotation = glm::normalize(glm::quat_cast(glm::mat3(right, new_up, back)));
}

void Transform::rotate(const glm::quat& r) {
    // Normalizing keeps rounding errors from building up over repeated turns.
    rotation = glm::normalize(r * rotation);
}

void Transform::rotate_x(float radians) {
    rotate(glm::angleAxis(radians, glm::vec3(1.0f, 0.0f, 0.0f)));
}

void Transform::rotate_y(float radians) {
    rotate(glm::angleAxis(radians, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void Transform::rotate_z(float radians) {
    rotate(glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f)));
}

glm::vec3 Transform::forward() const {
    return rotation * glm::vec3(0.0f, 0.0f, -1.0f);
}
glm::vec3 Transform::right() const {
    return rotation * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::mat4 Transform::compute_matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns, not the rows, applies the scale before the rotation, along the local
    // axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

Transform Transform::mul_transform(const Transform& child) const {
    Transform result;
    result.translation = transform_point(child.translation);
    result.rotation = glm::normalize(rotation * child.rotation);
    // Scales multiply per axis and ignore the child's rotation, so the result matches the matrix
    // product when this scale is uniform; otherwise a rotated child could need shear, which a
    // Transform cannot hold.
    result.scale = scale * child.scale;
    return result;
}

glm::vec3 Transform::transform_point(const glm::vec3& point) const {
    // Scale, then rotation, then translation, as in compute_matrix: with scale 2, a quarter turn
    // about z and translation (1, 0, 0), point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and finally
    // (1, 2, 0).
    return translation + rotation * (scale * point);
}

}  // namespace engine
