// Building a floor's tile prism, wall bar and materials.
#include "src/maze/assets.hpp"

#include "engine/render/color.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/transform/transform.hpp"

namespace spirewalk::maze::assets {

namespace {

// A +90 degree turn about X: (x, y, z) -> (x, -z, y), so that an extrusion along Z stands up.
glm::quat quarter_turn() {
    // A quaternion holds the sine and cosine of half the angle: for 90 degrees both are those of
    // 45, about 0.7071. The point (0, 0, 1) lands on (0, -1, 0).
    return engine::quat_from_xyzw(0.70710677f, 0.0f, 0.0f, 0.70710677f);
}

}  // namespace

// Looks up with find because operator[] would insert an empty handle for an absent member and
// could not be used in a const method.
engine::Handle<engine::StandardMaterial> MazeAssets::palette_material(PaletteColor member) const {
    const auto found = palette_materials.find(member);
    return found == palette_materials.end() ? engine::Handle<engine::StandardMaterial>{}
                                            : found->second;
}

// Nothing is cached: each call adds a fresh set of meshes and materials to both stores.
MazeAssets create_maze_assets(engine::Assets<engine::Mesh>& meshes,
                              engine::Assets<engine::StandardMaterial>& materials,
                              const resources::GlobalMazeConfig& config) {
    MazeAssets out;
    out.palette_materials.reserve(theme::palette::rose_pine::kPaletteSize);
    for (const PaletteColor member : theme::palette::rose_pine::kAllPaletteColors) {
        engine::StandardMaterial material;
        // Emissive colour is given in linear space, hence the conversion.
        material.emissive = theme::palette::rose_pine::color(member).to_linear();
        out.palette_materials.emplace(member, materials.add(std::move(material)));
    }

    out.hex_mesh = meshes.add(engine::extrusion_regular_polygon(config.hex_size, 6, config.height)
                                  .rotated_by(quarter_turn()));

    // A regular hexagon's side equals its circumradius, so hex_size is also the length of a tile
    // edge. With hex_size 6 the thickness is 1 and the length 6.8; a bar centred on an edge sticks
    // out 0.4 at both ends, which lets walls meeting at a corner overlap.
    const float thickness = config.hex_size / 6.0f;
    const float length = config.hex_size + thickness / 1.25f;
    // Extruded along Z and then turned, the bar has its long side along Y, so laying it on a tile
    // edge takes a further rotation.
    out.wall_mesh = meshes.add(
        engine::extrusion_rectangle(thickness, thickness, length, 1).rotated_by(quarter_turn()));

    engine::StandardMaterial hex;
    hex.base_color = engine::Color::white();
    // Values above 1 exceed the normal display range, so the tile glows white whatever the
    // lighting.
    hex.emissive = engine::LinearRgba::rgba(10.0f, 10.0f, 10.0f, 10.0f);
    out.hex_material = materials.add(hex);

    engine::StandardMaterial wall;
    wall.base_color = engine::Color::black();
    out.wall_material = materials.add(wall);
    return out;
}

}  // namespace spirewalk::maze::assets
