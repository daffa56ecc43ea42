// One hexagon tile of a maze: its coordinate and the sides on which it still has a wall.
#pragma once

#include <cstdint>
#include <string>

#include "gridloom/hex.hpp"

namespace gridloom::maze {

// Bit i set: a wall stands on the side toward direction i. Bits 6 and 7 stay clear.
class WallSet {
  public:
    static constexpr std::uint8_t all_walls = 0x3F;

    // A new tile is closed on all six sides.
    constexpr WallSet() noexcept = default;
    constexpr explicit WallSet(std::uint8_t bits) noexcept : bits_(bits & all_walls) {}

    constexpr std::uint8_t bits() const noexcept { return bits_; }

    constexpr bool contains(HexDirection d) const noexcept { return (bits_ >> d.index()) & 1u; }

    // Opens the side toward d; reports whether a wall stood there.
    constexpr bool remove(HexDirection d) noexcept {
        const bool present = contains(d);
        bits_ = static_cast<std::uint8_t>(bits_ & ~(1u << d.index()));
        return present;
    }

    friend constexpr bool operator==(WallSet, WallSet) = default;

  private:
    std::uint8_t bits_ = all_walls;
};

struct MazeTile {
    HexCoord pos;
    WallSet walls;

    friend constexpr bool operator==(const MazeTile&, const MazeTile&) = default;
};

// The tile's position as "(x,y)" with no spaces, e.g. "(-3,12)".
std::string display_tile_position(const MazeTile& tile);

}  // namespace gridloom::maze
