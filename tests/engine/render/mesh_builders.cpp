// Shapes and sizes of the primitive meshes, before and after the quarter turn about X.
#include "engine/render/mesh_builders.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "engine/transform/transform.hpp"

namespace {

using engine::Mesh;

// A 90 degree turn about +X, with the components in x, y, z, w order. It sends (x, y, z) to (x,
// -z, y), so a shape extruded along Z ends up standing along Y, and what faced +Y faces +Z.
const glm::quat quarter_turn_x = engine::quat_from_xyzw(0.70710677f, 0.0f, 0.0f, 0.70710677f);

// Every triangle, seen from where its vertex normals point, winds counter-clockwise.
void expect_outward_winding(const Mesh& mesh) {
    // This check comes first because the loop indexes the arrays without bounds checks. A mesh
    // without normals passes validate(), so callers must hand in one that has them. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(mesh.validate().empty()) << mesh.validate();
    for (std::size_t t = 0; t < mesh.triangle_count(); ++t) {
        const std::uint32_t a = mesh.indices[3 * t];
        const std::uint32_t b = mesh.indices[3 * t + 1];
        const std::uint32_t c = mesh.indices[3 * t + 2];
        // The cross product of the two edges points towards a viewer who sees a, b, c
        // counter-clockwise, and its length is twice the triangle's area.
        const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a],
                                          mesh.positions[c] - mesh.positions[a]);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t;
        // Corners of a curved surface have different normals, so their sum stands for the whole
        // triangle. Only the sign of the dot product matters, hence no normalizing.
        const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        ASSERT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t << " winds inward";
    }
}

// Corners of the footprint in the X-Z plane, rounded to 1e-4 to merge duplicates.
std::set<std::pair<long, long>> xz_corners(const Mesh& mesh) {
    std::set<std::pair<long, long>> corners;
    for (const glm::vec3& p : mesh.positions) {
        // Y is dropped, so both ends of an upright prism fall on the same entries. For example, x
        // = 5.196152 becomes 51962, and rounding noise around zero becomes 0.
        corners.insert({std::lround(p.x * 1e4f), std::lround(p.z * 1e4f)});
    }
    return corners;
}

TEST(MeshBuilders, HexagonPrismBeforeTheTurnHasCapsOnZ) {
    const Mesh prism = engine::extrusion_regular_polygon(6.0f, 6, 20.0f);
    expect_outward_winding(prism);
    const engine::Aabb box = prism.compute_aabb();
    EXPECT_FLOAT_EQ(box.min.z, -10.0f);
    EXPECT_FLOAT_EQ(box.max.z, 10.0f);
    // A corner at +Y.
    EXPECT_FLOAT_EQ(box.max.y, 6.0f);
    // With a corner at +Y the nearest corners to the X axis lie 30 degrees off it, so the
    // half-width is 6 * cos(30 degrees) = 5.196152, not 6.
    EXPECT_NEAR(box.max.x, 5.196152f, 1e-5f);
}

TEST(MeshBuilders, HexagonPrismStandsUprightAfterTheTurn) {
    const Mesh prism = engine::extrusion_regular_polygon(6.0f, 6, 20.0f).rotated_by(quarter_turn_x);
    expect_outward_winding(prism);
    const engine::Aabb box = prism.compute_aabb();
    EXPECT_NEAR(box.min.y, -10.0f, 1e-5f);
    EXPECT_NEAR(box.max.y, 10.0f, 1e-5f);

    // In units of 1e-4. The corner that was at +Y is now at +Z, giving {0, 60000}. The comparison
    // is of whole sets, so a vertex in the middle of a cap would fail it too, as an extra {0, 0}.
    const std::set<std::pair<long, long>> expected = {{0, 60000},      {0, -60000},
                                                      {51962, 30000},  {51962, -30000},
                                                      {-51962, 30000}, {-51962, -30000}};
    EXPECT_EQ(xz_corners(prism), expected);
}

TEST(MeshBuilders, PrismSidesAreFlatShaded) {
    const Mesh prism = engine::extrusion_regular_polygon(6.0f, 6, 20.0f).rotated_by(quarter_turn_x);
    std::set<std::pair<long, long>> side_normals;
    int caps = 0;
    for (std::size_t t = 0; t < prism.triangle_count(); ++t) {
        const glm::vec3 n0 = prism.normals[prism.indices[3 * t]];
        for (int k = 1; k < 3; ++k) {
            // Exact equality holds only if neighbouring sides don't share vertices with averaged
            // normals.
            EXPECT_EQ(prism.normals[prism.indices[3 * t + k]], n0) << "triangle " << t;
        }
        // After the turn the caps face +Y or -Y and the sides have no Y part, so the size of n0.y
        // tells them apart.
        if (std::abs(n0.y) > 0.999f) {
            ++caps;
        } else {
            EXPECT_NEAR(n0.y, 0.0f, 1e-6f);
            // The two triangles of a side round to one entry, for example (0.866, 0.5) to {866,
            // 500}, so the set ends up with one entry per side direction.
            side_normals.insert({std::lround(n0.x * 1e3f), std::lround(n0.z * 1e3f)});
        }
    }
    EXPECT_EQ(caps, 8);  // two hexagons of four triangles
    EXPECT_EQ(side_normals.size(), 6u);
    // Two sides parallel to Z, facing +X and -X.
    EXPECT_EQ(side_normals.count({1000, 0}), 1u);
    EXPECT_EQ(side_normals.count({-1000, 0}), 1u);
}

TEST(MeshBuilders, WallBarIsOneBySixPointEightByOne) {
    const float t = 6.0f / 6.0f;
    // With t = 1 this is 6 + 0.8 = 6.8, which puts the ends at -3.4 and 3.4 once the bar stands
    // along Y.
    const float length = 6.0f + t / 1.25f;
    const Mesh bar = engine::extrusion_rectangle(t, t, length, 1).rotated_by(quarter_turn_x);
    expect_outward_winding(bar);
    const engine::Aabb box = bar.compute_aabb();
    EXPECT_NEAR(box.min.x, -0.5f, 1e-6f);
    EXPECT_NEAR(box.max.x, 0.5f, 1e-6f);
    EXPECT_NEAR(box.min.y, -3.4f, 1e-5f);
    EXPECT_NEAR(box.max.y, 3.4f, 1e-5f);
    EXPECT_NEAR(box.min.z, -0.5f, 1e-6f);
    EXPECT_NEAR(box.max.z, 0.5f, 1e-6f);
    // Two triangles for each of the six faces, as the sides have a single segment.
    EXPECT_EQ(bar.triangle_count(), 12u);
}

TEST(MeshBuilders, RectangleSegmentsSplitTheSides) {
    const Mesh bar = engine::extrusion_rectangle(1.0f, 2.0f, 3.0f, 4);
    expect_outward_winding(bar);
    // Two caps of two triangles, four sides of four bands of two.
    EXPECT_EQ(bar.triangle_count(), 4u + 4u * 4u * 2u);
    // Exact comparison works here because the halves 0.5, 1 and 1.5 have exact float values and no
    // rotation adds rounding.
    EXPECT_EQ(bar.compute_aabb().size(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(MeshBuilders, CapsuleIsSixteenAndAHalfTall) {
    const Mesh body = engine::capsule(3.0f, 5.25f);
    expect_outward_winding(body);
    const engine::Aabb box = body.compute_aabb();
    // The second argument is half the length of the cylinder, so the height is 2 * 5.25 + 2 * 3 =
    // 16.5.
    EXPECT_NEAR(box.size().y, 16.5f, 1e-5f);
    EXPECT_NEAR(box.min.y, -8.25f, 1e-5f);
    EXPECT_NEAR(box.max.x, 3.0f, 1e-5f);
    EXPECT_NEAR(box.min.z, -3.0f, 1e-3f);
    for (std::size_t i = 0; i < body.vertex_count(); ++i) {
        // Every vertex is at the radius from the axis segment, along its normal.
        const glm::vec3 p = body.positions[i];
        // Clamping gives the nearest point of the axis segment: the same height for a cylinder
        // vertex, the cap's centre for a cap vertex. The top pole at y = 8.25 is measured from y =
        // 5.25, a distance of 3.
        const glm::vec3 on_axis(0.0f, std::clamp(p.y, -5.25f, 5.25f), 0.0f);
        EXPECT_NEAR(glm::length(p - on_axis), 3.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(p - on_axis), body.normals[i]), 1.0f, 1e-4f);
    }
}

TEST(MeshBuilders, CapsuleTessellationAndUvProfile) {
    const Mesh body = engine::capsule(3.0f, 5.25f);
    // 16 latitude bands plus the cylinder band, 32 longitudes, the pole bands as fans.
    EXPECT_EQ(body.triangle_count(), 32u * (2u * 17u - 2u));
    // Starts outside the range of v, so the check after the loop fails if no vertex lies at the
    // top of the cylinder.
    float v_at_top_of_cylinder = -1.0f;
    for (std::size_t i = 0; i < body.vertex_count(); ++i) {
        EXPECT_GE(body.uvs[i].y, 0.0f);
        EXPECT_LE(body.uvs[i].y, 1.0f);
        if (std::abs(body.positions[i].y - 5.25f) < 1e-5f) {
            v_at_top_of_cylinder = body.uvs[i].y;
        }
    }
    // The top cap takes its share of v by height: radius / total height.
    EXPECT_NEAR(v_at_top_of_cylinder, 3.0f / 16.5f, 1e-6f);

    engine::CapsuleSettings ringed;
    // Two rings cut the cylinder into three bands instead of one. Each added band has 32 quads of
    // two triangles, so the count grows by 128, from 1024 to 1152.
    ringed.rings = 2;
    const Mesh ringed_body = engine::capsule(3.0f, 5.25f, ringed);
    expect_outward_winding(ringed_body);
    EXPECT_EQ(ringed_body.triangle_count(), body.triangle_count() + 2u * 32u * 2u);
}

TEST(Mesh, RotatedByTurnsPositionsAndNormals) {
    Mesh mesh;
    // Y and Z differ in size, so swapped axes or a wrong sign would show: (0, 1, 2) must become
    // (0, -2, 1).
    mesh.positions = {{0.0f, 1.0f, 2.0f}};
    mesh.normals = {{0.0f, 0.0f, 1.0f}};
    const Mesh turned = mesh.rotated_by(quarter_turn_x);
    // (x, y, z) -> (x, -z, y)
    EXPECT_NEAR(turned.positions[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.positions[0].y, -2.0f, 1e-6f);
    EXPECT_NEAR(turned.positions[0].z, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.normals[0].y, -1.0f, 1e-6f);
    EXPECT_EQ(mesh.positions[0], glm::vec3(0.0f, 1.0f, 2.0f)) << "the source is untouched";
}

TEST(Mesh, ValidateFindsBrokenMeshes) {
    Mesh good;
    // Positions and indices alone make a valid mesh; normals are optional. Each copy below breaks
    // one rule only, so a failure points to that rule.
    good.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    good.indices = {0, 1, 2};
    EXPECT_EQ(good.validate(), "");

    Mesh out_of_range = good;
    // Three positions allow indices 0 to 2, so 3 is the first one out of range.
    out_of_range.indices = {0, 1, 3};
    EXPECT_NE(out_of_range.validate(), "");

    Mesh partial = good;
    // Two indices don't fill a triangle; the count must be a multiple of three.
    partial.indices = {0, 1};
    EXPECT_NE(partial.validate(), "");

    Mesh mismatched = good;
    // Normals, when present, must match the positions in number: here one against three.
    mismatched.normals = {{0, 0, 1}};
    EXPECT_NE(mismatched.validate(), "");
}

}  // namespace
