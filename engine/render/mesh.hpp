// Triangle-list meshes: per-vertex positions, normals and texture coordinates with u32 indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/visibility/aabb.hpp"

namespace engine {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    // Three per triangle, counter-clockwise seen from the front.
    std::vector<std::uint32_t> indices;

    std::size_t vertex_count() const { return positions.size(); }
    std::size_t triangle_count() const { return indices.size() / 3; }

    // Rotates positions and normals about the origin.
    Mesh rotated_by(const glm::quat& rotation) const&;
    Mesh rotated_by(const glm::quat& rotation) &&;
    void rotate_by(const glm::quat& rotation);

    Aabb compute_aabb() const;

    // Empty when the mesh can be drawn; otherwise why not (attribute counts differ, an index is
    // out of range, or the index count is not a multiple of three).
    std::string validate() const;
};

}  // namespace engine
