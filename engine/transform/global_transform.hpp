// World-space placement of an entity: its parent's global transform times its own Transform.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/transform/transform.hpp"

namespace engine {

class GlobalTransform {
  public:
    GlobalTransform() = default;
    explicit GlobalTransform(const glm::mat4& matrix) : matrix_(matrix) {}
    static GlobalTransform from(const Transform& transform) {
        return GlobalTransform(transform.compute_matrix());
    }
    static GlobalTransform from_xyz(float x, float y, float z) {
        return from(Transform::from_xyz(x, y, z));
    }

    // The child's global transform under this parent.
    GlobalTransform mul_transform(const Transform& child) const {
        return GlobalTransform(matrix_ * child.compute_matrix());
    }
    GlobalTransform operator*(const GlobalTransform& child) const {
        return GlobalTransform(matrix_ * child.matrix_);
    }

    const glm::mat4& compute_matrix() const { return matrix_; }
    glm::vec3 translation() const { return glm::vec3(matrix_[3]); }
    glm::vec3 transform_point(const glm::vec3& p) const {
        return glm::vec3(matrix_ * glm::vec4(p, 1.0f));
    }
    // Scale, rotation and translation, for matrices without shear.
    Transform compute_transform() const { return Transform::from_matrix(matrix_); }

    friend bool operator==(const GlobalTransform&, const GlobalTransform&) = default;

  private:
    glm::mat4 matrix_{1.0f};
};

}  // namespace engine
