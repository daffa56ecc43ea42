// The standard surface material: base colour lit by the ambient term, plus emission.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/color.hpp"

namespace engine {

enum class AlphaMode : std::uint8_t { Opaque };

enum class Face : std::uint8_t { Front, Back };

struct StandardMaterial {
    Color base_color = Color::white();
    // Linear light added on top of the lit colour; may exceed 1 (tone-mapped when drawn).
    LinearRgba emissive = LinearRgba::black();
    float perceptual_roughness = 0.5f;
    float metallic = 0.0f;
    float reflectance = 0.5f;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    // Unlit materials show their base colour as is.
    bool unlit = false;
    bool fog_enabled = true;
    // Faces left out when drawing; none draws both sides.
    std::optional<Face> cull_mode = Face::Back;

    friend bool operator==(const StandardMaterial&, const StandardMaterial&) = default;
};

}  // namespace engine
