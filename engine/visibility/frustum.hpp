// A view frustum as six inward-facing planes, taken from a clip-from-world matrix, and the test
// of a box against it.
#pragma once

#include <array>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/visibility/aabb.hpp"

namespace engine {

class Frustum {
  public:
    // Planes of OpenGL clip space (-w <= x, y, z <= w); a point p is inside a plane when
    // dot(plane, (p, 1)) >= 0.
    static Frustum from_clip_from_world(const glm::mat4& m) {
        // Rows of the matrix (glm is column-major: m[column][row]).
        const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        const glm::vec4 x = row(0);
        const glm::vec4 y = row(1);
        const glm::vec4 z = row(2);
        const glm::vec4 w = row(3);
        Frustum frustum;
        frustum.planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
        for (glm::vec4& plane : frustum.planes_) {
            const float length = glm::length(glm::vec3(plane));
            if (length > 0.0f) {
                plane /= length;
            }
        }
        return frustum;
    }

    // False only when the box lies wholly outside one plane; a box near a corner of the
    // frustum may pass although it is outside (the usual conservative test).
    bool intersects(const Aabb& box) const {
        if (box.is_empty()) {
            return false;
        }
        const glm::vec3 c = box.centre();
        const glm::vec3 h = box.half_extent();
        for (const glm::vec4& plane : planes_) {
            const glm::vec3 n(plane);
            const float reach = glm::dot(glm::abs(n), h);
            if (glm::dot(n, c) + plane.w + reach < 0.0f) {
                return false;
            }
        }
        return true;
    }

    const std::array<glm::vec4, 6>& planes() const { return planes_; }

  private:
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace engine
