// A floor's maze configuration, its hexagon layout, and the markers of floor roots, tiles and
// walls.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/ecs/required.hpp"
#include "gridloom/hex.hpp"
#include "gridloom/maze.hpp"
#include "gridloom/rng.hpp"

#include "src/floor/components.hpp"

namespace spirewalk::maze::components {

// How a floor's hexagons lie in the world (x and z; the height is set apart).
struct GridLayout {
    // The two values `orientation` takes.
    static constexpr std::uint8_t kPointyTopped = 0;
    static constexpr std::uint8_t kFlatTopped = 1;

    float origin[2] = {0.0f, 0.0f};
    float tile_size[2] = {6.0f, 6.0f};
    std::uint8_t orientation = kFlatTopped;
    bool flip_x = false;
    bool flip_y = false;  // when false, world z is negated

    bool is_flat_topped() const { return orientation == kFlatTopped; }

    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

// World x and z of a hexagon's centre.
std::pair<float, float> hex_to_world(const GridLayout& layout, gridloom::HexCoord hex);

// The configuration of one floor. Default-constructed, it is a fresh first floor: a new seed
// and two different random tiles within radius 4.
struct MazeConfig {
    gridloom::HexCoord start_pos{0, 0};
    gridloom::HexCoord end_pos{0, 0};
    std::uint64_t seed = 0;
    GridLayout layout;
    std::uint16_t radius = 4;

    MazeConfig();
    MazeConfig(gridloom::HexCoord start, gridloom::HexCoord end, std::uint64_t seed,
               GridLayout layout, std::uint16_t radius)
        : start_pos(start), end_pos(end), seed(seed), layout(layout), radius(radius) {}

    friend bool operator==(const MazeConfig&, const MazeConfig&) = default;
};

// On every floor root.
struct HexMaze {
    using required = engine::Require<MazeConfig, floor::components::Floor, gridloom::maze::Maze>;
};
// On every tile entity.
struct Tile {};
// On every wall entity.
struct Wall {};

// A fresh seed from the per-thread generator, and a generator made from it.
std::pair<std::uint64_t, gridloom::rng::SeededRng> seeded_rng();

// A hexagon within distance `radius` of the centre, never `avoid` when given.
gridloom::HexCoord random_hex_in_radius(gridloom::rng::SeededRng& rng, std::uint16_t radius,
                                        std::optional<gridloom::HexCoord> avoid = std::nullopt);

}  // namespace spirewalk::maze::components
