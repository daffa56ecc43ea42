// Axis-aligned bounding boxes: a mesh's bounds in its own space, and the world-space bounds of
// an instance or a whole subtree, grown by union.
#pragma once

#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // Contains nothing; the union with any box is that box.
    static constexpr Aabb empty() {
        constexpr float big = std::numeric_limits<float>::max();
        return {glm::vec3(big), glm::vec3(-big)};
    }

    bool is_empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 half_extent() const { return (max - min) * 0.5f; }

    void grow(const Aabb& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }

    // The box around this box after an affine transform (Arvo's method: the extent along each
    // world axis is the absolute rows of the linear part times the half extent).
    Aabb transformed(const glm::mat4& world_from_local) const {
        if (is_empty()) {
            return *this;
        }
        const glm::vec3 c = centre();
        const glm::vec3 h = half_extent();
        const glm::vec3 world_centre = glm::vec3(world_from_local * glm::vec4(c, 1.0f));
        glm::vec3 world_half{0.0f};
        for (int column = 0; column < 3; ++column) {
            world_half += glm::abs(glm::vec3(world_from_local[column])) * h[column];
        }
        return {world_centre - world_half, world_centre + world_half};
    }

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

}  // namespace engine
