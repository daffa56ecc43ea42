// The 3D camera: marker components and the perspective projection.
#pragma once

#include <numbers>

#include <glm/mat4x4.hpp>

#include "engine/ecs/required.hpp"
#include "engine/transform/transform.hpp"
#include "engine/visibility/visibility.hpp"

namespace engine {

// Vertical field of view in radians; the aspect ratio follows the viewport when drawn.
struct PerspectiveProjection {
    float fov = std::numbers::pi_v<float> / 4.0f;
    float aspect_ratio = 1.0f;
    float near = 0.1f;
    float far = 1000.0f;

    // Clip-from-view matrix (OpenGL clip space, depth -1..1) for the given aspect ratio.
    glm::mat4 compute_matrix(float aspect) const;
};

// What every camera has. An inactive camera draws nothing.
struct Camera {
    bool is_active = true;
};

// Marks the camera that draws the 3D scene, from its GlobalTransform through its
// PerspectiveProjection component (both added with their defaults when missing).
struct Camera3d {
    using required = Require<Camera, PerspectiveProjection, Transform, Visibility>;
};

// Marks the camera on which interface nodes are laid out and drawn.
struct IsDefaultUiCamera {};

}  // namespace engine
