// Local placement of an entity (translation, rotation, scale) and its world-space form.
//
// The world is right-handed and Y-up; an entity's forward direction is its local -Z.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/required.hpp"

namespace engine {

class GlobalTransform;

// glm's quaternion constructor takes w first; this takes the components in (x, y, z, w) order.
inline glm::quat quat_from_xyzw(float x, float y, float z, float w) {
    return glm::quat(w, x, y, z);
}

// Every entity with a Transform gets a GlobalTransform, kept up to date by the transform plugin.
struct Transform {
    using required = Require<GlobalTransform>;

    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static Transform identity() { return {}; }
    static Transform from_xyz(float x, float y, float z) { return from_translation({x, y, z}); }
    static Transform from_translation(const glm::vec3& translation);
    static Transform from_rotation(const glm::quat& rotation);
    static Transform from_scale(const glm::vec3& scale);
    // Decomposes an affine matrix without shear.
    static Transform from_matrix(const glm::mat4& matrix);

    Transform with_translation(const glm::vec3& t) const;
    Transform with_rotation(const glm::quat& r) const;
    Transform with_scale(const glm::vec3& s) const;

    // Turned so that forward (-Z) points at target and local +Y leans toward up.
    Transform looking_at(const glm::vec3& target, const glm::vec3& up) const;
    void look_at(const glm::vec3& target, const glm::vec3& up);

    // Rotations applied after the current one, about the world (parent) axes.
    void rotate(const glm::quat& r);
    void rotate_x(float radians);
    void rotate_y(float radians);
    void rotate_z(float radians);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Matrix mapping local points into the parent's space: T * R * S.
    glm::mat4 compute_matrix() const;
    // This transform followed by a child's: the child's placement in this one's parent space.
    Transform mul_transform(const Transform& child) const;
    glm::vec3 transform_point(const glm::vec3& point) const;

    friend bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace engine

// GlobalTransform completes the required list above for whoever includes only this header.
#include "engine/transform/global_transform.hpp"  // IWYU pragma: export
