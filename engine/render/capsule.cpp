// Capsule mesh: latitude rows from the top pole to the bottom pole, around the Y axis.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/render/mesh_builders.hpp"

namespace engine {

namespace {

struct Row {
    float y = 0.0f;
    // Distance of the row from the axis, as a fraction of the radius.
    float ring = 0.0f;
    // Vertical part of the normal.
    float normal_y = 0.0f;
    float v = 0.0f;
};

// Builds the rows from top to bottom: half + 1 for the upper cap, one for each cylinder ring, half
// + 1 for the lower cap. With 16 latitudes and no rings that is 18 rows, and v runs from 0 at the
// top pole to 1 at the bottom.
std::vector<Row> capsule_rows(float radius, float half_length, const CapsuleSettings& settings) {
    // An odd count rounds down, so 5 latitudes give 2 per cap; the minimum of 1 keeps the
    // divisions by half valid.
    const std::uint32_t half = std::max(settings.latitudes / 2, 1u);
    const std::uint32_t bands = 2 * half + settings.rings + 1;
    const float half_pi = std::numbers::pi_v<float> * 0.5f;

    // The part of the v range given to each cap; the cylinder gets the remaining 1 - 2 *
    // cap_share.
    float cap_share = 0.0f;
    switch (settings.uv_profile) {
        case CapsuleUvProfile::Aspect:
            // Shares v by height: radius 0.5 and half_length 0.5 give each cap 0.25.
            cap_share = radius / (2.0f * half_length + 2.0f * radius);
            break;
        case CapsuleUvProfile::Uniform:
            // Gives every band between neighbouring rows the same step in v, 1 / bands.
            cap_share = static_cast<float>(half) / static_cast<float>(bands);
            break;
        case CapsuleUvProfile::Fixed:
            cap_share = 1.0f / 3.0f;
            break;
    }

    std::vector<Row> rows;
    rows.reserve(2 * (half + 1) + settings.rings);
    for (std::uint32_t i = 0; i <= half; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(half);
        const float phi = t * half_pi;
        rows.push_back(
            {half_length + radius * std::cos(phi), std::sin(phi), std::cos(phi), t * cap_share});
    }
    // Both ends are left out because the caps already supply the rows at plus and minus
    // half_length; a single ring lands at y = 0.
    for (std::uint32_t k = 1; k <= settings.rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(settings.rings + 1);
        rows.push_back({half_length - 2.0f * half_length * t, 1.0f, 0.0f,
                        cap_share + t * (1.0f - 2.0f * cap_share)});
    }
    for (std::uint32_t i = 0; i <= half; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(half);
        // The angle carries on from the equator to the pole, so the cosine turns negative and y
        // falls to -half_length - radius.
        const float phi = half_pi + t * half_pi;
        rows.push_back({-half_length + radius * std::cos(phi), std::sin(phi), std::cos(phi),
                        1.0f - cap_share + t * cap_share});
    }
    // The poles sit exactly on the axis.
    rows.front().ring = 0.0f;
    rows.front().normal_y = 1.0f;
    rows.back().ring = 0.0f;
    rows.back().normal_y = -1.0f;
    return rows;
}

}  // namespace

Mesh capsule(float radius, float half_length, const CapsuleSettings& settings) {
    assert(settings.longitudes >= 3 && "a capsule needs at least three longitudes");
    const std::vector<Row> rows = capsule_rows(radius, half_length, settings);
    // The seam column is stored twice, at the same positions but with u = 0 and u = 1, so the last
    // quad does not interpolate u backwards.
    const std::uint32_t columns = settings.longitudes + 1;

    Mesh mesh;
    const std::size_t vertex_total = rows.size() * columns;
    mesh.positions.reserve(vertex_total);
    mesh.normals.reserve(vertex_total);
    mesh.uvs.reserve(vertex_total);
    for (const Row& row : rows) {
        for (std::uint32_t j = 0; j < columns; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(settings.longitudes);
            const float theta = 2.0f * std::numbers::pi_v<float> * u;
            const glm::vec3 normal(row.ring * std::cos(theta), row.normal_y,
                                   row.ring * std::sin(theta));
            mesh.positions.emplace_back(radius * normal.x, row.y, radius * normal.z);
            mesh.normals.push_back(glm::normalize(normal));
            mesh.uvs.emplace_back(u, row.v);
        }
    }

    const auto row_count = static_cast<std::uint32_t>(rows.size());
    for (std::uint32_t r = 0; r + 1 < row_count; ++r) {
        const bool top_pole = r == 0;
        const bool bottom_pole = r + 2 == row_count;
        for (std::uint32_t j = 0; j < settings.longitudes; ++j) {
            // Row a lies above row b. With 4 longitudes there are 5 columns, so r = 1, j = 0 gives
            // a0 = 5, a1 = 6, b0 = 10, b1 = 11.
            const std::uint32_t a0 = r * columns + j;
            const std::uint32_t a1 = a0 + 1;
            const std::uint32_t b0 = a0 + columns;
            const std::uint32_t b1 = b0 + 1;
            // At a pole one triangle of the quad collapses to a line; leave it out.
            if (!top_pole) {
                // Both triangles wind counter-clockwise seen from outside; keep this order, or
                // face culling would treat them as back faces.
                mesh.indices.insert(mesh.indices.end(), {a0, a1, b0});
            }
            if (!bottom_pole) {
                mesh.indices.insert(mesh.indices.end(), {a1, b1, b0});
            }
        }
    }
    return mesh;
}

}  // namespace engine
