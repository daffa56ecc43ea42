// Builders of the engine's primitive meshes, all centred on the origin.
#pragma once

#include <cstdint>

#include "engine/render/mesh.hpp"

namespace engine {

// A regular polygon in the X-Y plane with a corner at +Y, extruded along Z: caps at
// z = +depth/2 (facing +Z) and z = -depth/2 (facing -Z), one flat-shaded face per side.
Mesh extrusion_regular_polygon(float circumradius, std::uint32_t sides, float depth);

// A width x height rectangle in the X-Y plane extruded along Z to depth, the sides split into
// `segments` bands along the depth.
Mesh extrusion_rectangle(float width, float height, float depth, std::uint32_t segments = 1);

// How a capsule's texture v coordinate is shared between the caps and the cylinder.
enum class CapsuleUvProfile : std::uint8_t {
    // In proportion to the caps' and the cylinder's heights.
    Aspect,
    // Every latitude band gets the same share.
    Uniform,
    // Each cap and the cylinder get a third.
    Fixed,
};

struct CapsuleSettings {
    // Extra rings splitting the cylinder; 0 leaves it one band.
    std::uint32_t rings = 0;
    std::uint32_t longitudes = 32;
    // Latitude bands of both hemispheres together.
    std::uint32_t latitudes = 16;
    CapsuleUvProfile uv_profile = CapsuleUvProfile::Aspect;
};

// A capsule standing along Y: a cylinder of the given radius from -half_length to +half_length
// with a hemisphere on each end; total height 2 * (radius + half_length). Smooth normals.
Mesh capsule(float radius, float half_length, const CapsuleSettings& settings = {});

}  // namespace engine
