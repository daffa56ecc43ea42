// Hexagon-to-world conversion and the random choice of seeds and tiles.
#include "src/maze/components.hpp"

#include <algorithm>
#include <cmath>

namespace spirewalk::maze::components {

std::pair<float, float> hex_to_world(const GridLayout& layout, gridloom::HexCoord hex) {
    constexpr float kSqrt3 = 1.7320508f;
    constexpr float kHalfSqrt3 = 0.8660254f;
    const bool flat = layout.is_flat_topped();
    // Worked example with the default layout (flat-topped, size 6, no flips): hexagon (1, 0) gives
    // u = 1.5 and v = 0.866, so its centre lies at x = 9, z = -5.196.
    const float a = flat ? 1.5f : kSqrt3;
    const float b = flat ? 0.0f : kHalfSqrt3;
    const float c = flat ? kHalfSqrt3 : 0.0f;
    const float d = flat ? kSqrt3 : 1.5f;
    const auto x = static_cast<float>(hex.x);
    const auto y = static_cast<float>(hex.y);
    // Each as a fused multiply-add of a*x onto the rounded product b*y.
    const float by = b * y;
    const float dy = d * y;
    const float u = std::fma(a, x, by);
    const float v = std::fma(c, x, dy);
    float world_x = u * layout.tile_size[0];
    // Both flips come before the origin is added, so they mirror the grid about its own origin and
    // leave the origin where it is.
    if (layout.flip_x) {
        world_x = -world_x;
    }
    world_x += layout.origin[0];
    float world_z = v * layout.tile_size[1];
    if (!layout.flip_y) {
        world_z = -world_z;
    }
    world_z += layout.origin[1];
    return {world_x, world_z};
}

std::pair<std::uint64_t, gridloom::rng::SeededRng> seeded_rng() {
    const std::uint64_t seed = gridloom::rng::thread_rng().next_u64();
    return {seed, gridloom::rng::SeededRng(seed)};
}

gridloom::HexCoord random_hex_in_radius(gridloom::rng::SeededRng& rng, std::uint16_t radius,
                                        std::optional<gridloom::HexCoord> avoid) {
    const auto r = static_cast<std::int32_t>(radius);
    while (true) {
        const std::int32_t x =
            static_cast<std::int32_t>(gridloom::rng::draw_below(rng, 2u * radius + 1u)) - r;
        // These bounds keep x + y within the radius as well as x and y. For radius 4, x = 3 allows
        // y from -4 to 1, and x = -4 allows 0 to 4.
        const std::int32_t low = std::max(-r, -x - r);
        const std::int32_t high = std::min(r, r - x);
        const std::int32_t y = low + static_cast<std::int32_t>(gridloom::rng::draw_below(
                                         rng, static_cast<std::uint32_t>(high - low + 1)));
        const gridloom::HexCoord hex{x, y};
        // A draw that hits `avoid` is repeated with a new column and row. With `avoid` at the
        // centre the radius must be at least 1, or no other tile could ever end the loop.
        if (!avoid || hex != *avoid) {
            return hex;
        }
    }
}

MazeConfig::MazeConfig() {
    auto [fresh_seed, rng] = seeded_rng();
    // Start and end come from one generator in this order, so the stored seed can reproduce both.
    start_pos = random_hex_in_radius(rng, 4);
    end_pos = random_hex_in_radius(rng, 4, start_pos);
    seed = fresh_seed;
    layout = GridLayout{};
    radius = 4;
}

}  // namespace spirewalk::maze::components
