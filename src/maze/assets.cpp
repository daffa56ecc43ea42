// Building a floor's tile prism, wall bar and materials.
#include "src/maze/assets.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/render/color.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/transform.hpp"

namespace spirewalk::maze::assets {

namespace {

// The palette's fifteen colour texts, in index order.
constexpr std::array<std::string_view, 15> kPaletteTexts{
    "#faf4ed", "#fffaf3", "#f2e9e1", "#9893a5", "#797593", "#575279", "#b4637a", "#ea9d34",
    "#d7827e", "#286983", "#56949f", "#907aa9", "#f4ede8", "#dfdad9", "#cecacd",
};

// The palette's colour parser: "#rrggbb" (the number sign optional) to an opaque sRGB colour;
// a pair that is not a number reads as 0 for its channel alone.
engine::Color hex_color(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    const auto channel = [&](std::size_t at) -> int {
        if (text.size() < at + 2) {
            return 0;
        }
        const int high = digit(text[at]);
        const int low = digit(text[at + 1]);
        if (text[at] == '+') {
            return low < 0 ? 0 : low;
        }
        return high < 0 || low < 0 ? 0 : 16 * high + low;
    };
    return engine::Color::srgb_u8(channel(0), channel(2), channel(4));
}

// A +90 degree turn about X: (x, y, z) -> (x, -z, y), so that an extrusion along Z stands up.
glm::quat quarter_turn() {
    return engine::quat_from_xyzw(0.70710677f, 0.0f, 0.0f, 0.70710677f);
}

}  // namespace

engine::Handle<engine::StandardMaterial> MazeAssets::palette_material(std::uint8_t index) const {
    const auto found = palette_materials.find(index);
    return found == palette_materials.end() ? engine::Handle<engine::StandardMaterial>{}
                                            : found->second;
}

MazeAssets create_maze_assets(engine::Assets<engine::Mesh>& meshes,
                              engine::Assets<engine::StandardMaterial>& materials,
                              const resources::GlobalMazeConfig& config) {
    MazeAssets out;
    out.palette_materials.reserve(kPaletteTexts.size());
    for (std::size_t i = 0; i < kPaletteTexts.size(); ++i) {
        engine::StandardMaterial material;
        material.emissive = hex_color(kPaletteTexts[i]).to_linear();
        out.palette_materials.emplace(static_cast<std::uint8_t>(i),
                                      materials.add(std::move(material)));
    }

    out.hex_mesh = meshes.add(engine::extrusion_regular_polygon(config.hex_size, 6, config.height)
                                  .rotated_by(quarter_turn()));

    const float thickness = config.hex_size / 6.0f;
    const float length = config.hex_size + thickness / 1.25f;
    out.wall_mesh = meshes.add(
        engine::extrusion_rectangle(thickness, thickness, length, 1).rotated_by(quarter_turn()));

    engine::StandardMaterial hex;
    hex.base_color = engine::Color::white();
    hex.emissive = engine::LinearRgba::rgba(10.0f, 10.0f, 10.0f, 10.0f);
    out.hex_material = materials.add(hex);

    engine::StandardMaterial wall;
    wall.base_color = engine::Color::black();
    out.wall_material = materials.add(wall);
    return out;
}

}  // namespace spirewalk::maze::assets
