// Mesh transforms, bounds and consistency checks.
#include "engine/render/mesh.hpp"

#include <algorithm>

namespace engine {

// Rotates a mesh in place or as a copy, bounds its positions and reports the first inconsistency
// that would keep it from being drawn.
void Mesh::rotate_by(const glm::quat& rotation) {
    for (glm::vec3& p : positions) {
        p = rotation * p;
    }
    for (glm::vec3& n : normals) {
        n = glm::normalize(rotation * n);
    }
}

Mesh Mesh::rotated_by(const glm::quat& rotation) const& {
    Mesh copy = *this;
    copy.rotate_by(rotation);
    return copy;
}

Mesh Mesh::rotated_by(const glm::quat& rotation) && {
    rotate_by(rotation);
    // *this is an lvalue even here, so without std::move the vectors would be copied.
    return std::move(*this);
}

Aabb Mesh::compute_aabb() const {
    if (positions.empty()) {
        return {};
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh lying
    // elsewhere.
    Aabb box{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

std::string Mesh::validate() const {
    if (!normals.empty() && normals.size() != positions.size()) {
        return "normal count differs from position count";
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        return "uv count differs from position count";
    }
    if (indices.size() % 3 != 0) {
        return "index count is not a multiple of three";
    }
    const auto count = static_cast<std::uint32_t>(positions.size());
    // A mesh without positions passes only if it has no indices either.
    if (std::any_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= count; })) {
        return "index out of range";
    }
    return {};
}

}  // namespace engine
