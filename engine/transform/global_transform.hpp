// World-space placement of an entity: its parent's global transform times its own Transform.
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

    // Four column compares at once: propagation compares every computed value with the
    // stored one. Equal as floats, like the element-wise compare.
    friend bool operator==(const GlobalTransform& a, const GlobalTransform& b) {
        const float* x = &a.matrix_[0][0];
        const float* y = &b.matrix_[0][0];
#if defined(__SSE__)
        __m128 equal = _mm_cmpeq_ps(_mm_loadu_ps(x), _mm_loadu_ps(y));
        for (int c = 4; c < 16; c += 4) {
            equal = _mm_and_ps(equal, _mm_cmpeq_ps(_mm_loadu_ps(x + c), _mm_loadu_ps(y + c)));
        }
        return _mm_movemask_ps(equal) == 0xF;
#else
        bool equal = true;
        for (int i = 0; i < 16; ++i) {
            equal &= x[i] == y[i];
        }
        return equal;
#endif
    }

  private:
    glm::mat4 matrix_{1.0f};
};

}  // namespace engine
