// The meshes and materials of one floor, built by the game itself (nothing is loaded).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/assets/assets.hpp"
#include "engine/assets/handle.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

#include "src/maze/resources.hpp"
#include "src/theme/palette/rose_pine.hpp"

namespace spirewalk::maze::assets {

using theme::palette::rose_pine::PaletteColor;

// Palette members that mark a floor's start and end tiles.
inline constexpr PaletteColor kStartTileColor = PaletteColor::Pine;  // "#286983"
inline constexpr PaletteColor kEndTileColor = PaletteColor::Love;    // "#b4637a"

// One strong handle per asset; the tiles and walls keep clones of the ones they use, and what
// nobody uses goes when the record is dropped.
struct MazeAssets {
    engine::Handle<engine::Mesh> hex_mesh;
    engine::Handle<engine::Mesh> wall_mesh;
    engine::Handle<engine::StandardMaterial> hex_material;
    engine::Handle<engine::StandardMaterial> wall_material;
    // Keyed by palette member, 0 to 14: a material glowing in that colour.
    std::unordered_map<PaletteColor, engine::Handle<engine::StandardMaterial>> palette_materials;

    // The palette material of a member; the default material reference when there is none.
    engine::Handle<engine::StandardMaterial> palette_material(PaletteColor member) const;
};

// Adds the tile prism, the wall bar and seventeen materials to the stores. Reads `hex_size`
// and `height` only.
MazeAssets create_maze_assets(engine::Assets<engine::Mesh>& meshes,
                              engine::Assets<engine::StandardMaterial>& materials,
                              const resources::GlobalMazeConfig& config);

}  // namespace spirewalk::maze::assets
