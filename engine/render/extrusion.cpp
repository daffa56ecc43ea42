// Extruded convex polygons: two caps and flat-shaded sides split into bands along the depth.
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/render/mesh_builders.hpp"

namespace engine {

namespace {

// Corners must be counter-clockwise seen from +Z, and the polygon convex (caps are fans).
Mesh extrude_convex(const std::vector<glm::vec2>& corners, float depth, std::uint32_t segments) {
    assert(corners.size() >= 3 && "an extruded polygon needs at least three corners");
    // Zero segments would divide by zero in t below, so at least one band is made.
    segments = std::max(segments, 1u);
    const auto n = static_cast<std::uint32_t>(corners.size());
    const float half_depth = depth * 0.5f;

    glm::vec2 lo = corners.front();
    glm::vec2 hi = corners.front();
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // A floor on each side keeps the cap uv division finite when all corners share an x or a y.
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-6f));

    Mesh mesh;
    // Caps and sides share no vertices because their normals differ. A rectangle with one segment
    // takes 2 * 4 + 4 * 2 * 2 = 24.
    const std::size_t vertex_total = 2 * n + std::size_t{n} * 2 * (segments + 1);
    mesh.positions.reserve(vertex_total);
    mesh.normals.reserve(vertex_total);
    mesh.uvs.reserve(vertex_total);

    // Caps: front (+Z) then back (-Z), each a fan from corner 0.
    for (const float side : {1.0f, -1.0f}) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec2& c : corners) {
            mesh.positions.emplace_back(c.x, c.y, side * half_depth);
            mesh.normals.emplace_back(0.0f, 0.0f, side);
            const glm::vec2 uv = (c - lo) / extent;
            // The back cap is seen from behind, where x runs right to left, so u is mirrored to
            // keep the texture from appearing reversed. v is flipped so that 0 lies at the highest
            // corner.
            mesh.uvs.emplace_back(side > 0.0f ? uv.x : 1.0f - uv.x, 1.0f - uv.y);
        }
        // n corners give n - 2 triangles: for four, (0, 1, 2) and (0, 2, 3).
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            if (side > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
            } else {
                // Swapping the last two indices keeps the winding counter-clockwise as seen from
                // -Z.
                mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
            }
        }
    }

    float perimeter = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        perimeter += glm::length(corners[(i + 1) % n] - corners[i]);
    }

    // Sides: per edge, rows of two vertices from the front cap back.
    float walked = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % n];
        const glm::vec2 edge = b - a;
        const float length = glm::length(edge);
        // Turning the edge a quarter clockwise points outward for counter-clockwise corners: a
        // bottom edge (w, 0) gives (0, -1). Each edge has its own vertices, so this normal stays
        // flat across the side.
        const glm::vec3 normal = glm::normalize(glm::vec3(edge.y, -edge.x, 0.0f));
        // u follows the distance walked around the outline, so wide sides get a larger share of
        // the texture; the last edge ends near 1 rather than wrapping to 0.
        const float u0 = walked / perimeter;
        walked += length;
        const float u1 = walked / perimeter;
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (std::uint32_t k = 0; k <= segments; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segments);
            const float z = half_depth - depth * t;
            mesh.positions.emplace_back(a.x, a.y, z);
            mesh.positions.emplace_back(b.x, b.y, z);
            mesh.normals.insert(mesh.normals.end(), {normal, normal});
            mesh.uvs.emplace_back(u0, t);
            mesh.uvs.emplace_back(u1, t);
        }
        for (std::uint32_t k = 0; k < segments; ++k) {
            const std::uint32_t front_a = base + 2 * k;
            const std::uint32_t front_b = front_a + 1;
            const std::uint32_t back_a = front_a + 2;
            const std::uint32_t back_b = front_a + 3;
            mesh.indices.insert(mesh.indices.end(),
                                {front_a, back_a, front_b, front_b, back_a, back_b});
        }
    }
    return mesh;
}

}  // namespace

Mesh extrusion_regular_polygon(float circumradius, std::uint32_t sides, float depth) {
    assert(sides >= 3 && "a regular polygon needs at least three sides");
    std::vector<glm::vec2> corners;
    corners.reserve(sides);
    for (std::uint32_t i = 0; i < sides; ++i) {
        // Starting at a quarter turn puts corner 0 at +Y, and growing angles give the
        // counter-clockwise order extrude_convex needs. Four sides land at 90, 180, 270 and 360
        // degrees.
        const float angle = std::numbers::pi_v<float> * 0.5f + 2.0f * std::numbers::pi_v<float> *
                                                                   static_cast<float>(i) /
                                                                   static_cast<float>(sides);
        corners.emplace_back(circumradius * std::cos(angle), circumradius * std::sin(angle));
    }
    return extrude_convex(corners, depth, 1);
}

Mesh extrusion_rectangle(float width, float height, float depth, std::uint32_t segments) {
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    return extrude_convex({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, depth, segments);
}

}  // namespace engine
