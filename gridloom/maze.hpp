// The maze of one floor: a map from hexagon coordinate to tile, over a hexagon-shaped board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "gridloom/hex.hpp"
#include "gridloom/result.hpp"
#include "gridloom/tile.hpp"

namespace gridloom::maze {

// Tiles are stored densely, one row of the board after another, with a per-row base so that
// the lookup by coordinate is a bounds test and one addition: constant time, 12 bytes a tile.
class Maze {
  public:
    // The empty maze: no tiles.
    Maze() = default;

    // Every hexagon within distance `radius` of (0,0), all walls standing, added for x from
    // -radius to radius and, within each x, for y upwards: 3r(r + 1) + 1 tiles.
    static Maze filled(std::uint16_t radius);

    std::size_t size() const noexcept { return tiles_.size(); }
    bool empty() const noexcept { return tiles_.empty(); }

    bool contains(HexCoord h) const noexcept { return index_of(h).has_value(); }

    // The tile at a coordinate, or null when the maze has none there.
    const MazeTile* find(HexCoord h) const noexcept {
        const std::optional<std::size_t> i = index_of(h);
        return i ? &tiles_[*i] : nullptr;
    }

    // The walls of the tile at a coordinate, writable, or null when the maze has none there.
    WallSet* walls_at(HexCoord h) noexcept {
        const std::optional<std::size_t> i = index_of(h);
        return i ? &tiles_[*i].walls : nullptr;
    }

    // Where the tile at a coordinate sits in tiles(), or nothing when the maze has none there.
    std::optional<std::size_t> index_of(HexCoord h) const noexcept {
        if (tiles_.empty()) {
            return std::nullopt;
        }
        const std::int64_t r = radius_;
        const std::int64_t x = h.x;
        const std::int64_t y = h.y;
        if (x < -r || x > r || y < -r || y > r || x + y < -r || x + y > r) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(row_base_[static_cast<std::size_t>(x + r)] + y);
    }

    // Every tile once; the order is the fill order but callers must not rely on it.
    std::span<const MazeTile> tiles() const noexcept { return tiles_; }
    auto begin() const noexcept { return tiles_.begin(); }
    auto end() const noexcept { return tiles_.end(); }

    friend bool operator==(const Maze&, const Maze&) = default;

  private:
    std::uint16_t radius_ = 0;
    // row_base_[x + r] + y is the index of (x, y) in tiles_.
    std::vector<std::int64_t> row_base_;
    std::vector<MazeTile> tiles_;
};

// No tile exists at `pos`.
struct MissingTile {
    HexCoord pos;
    friend constexpr bool operator==(const MissingTile&, const MissingTile&) = default;
};

// The failure of an operation on one tile.
using MazeAccessError = std::variant<MissingTile>;

std::string to_string(const MazeAccessError& error);

// Opens the side of the tile at `h` toward `d` and reports whether a wall stood there. Fails
// with MissingTile, leaving the maze unchanged, when there is no tile at `h`.
Result<bool, MazeAccessError> remove_wall(Maze& maze, HexCoord h, HexDirection d);

}  // namespace gridloom::maze
