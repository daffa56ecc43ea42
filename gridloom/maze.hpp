// The maze of one floor: a map from hexagon coordinate to tile, over a hexagon-shaped board.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gridloom/hex.hpp"
#include "gridloom/result.hpp"
#include "gridloom/tile.hpp"

namespace gridloom::maze {

class Walk;

// Only the wall sets are stored, one byte a tile, one row of the board (fixed x) after
// another; a tile's position follows from its place. A per-row base turns the lookup by
// coordinate into a bounds test and one addition: constant time.
class Maze {
  public:
    class Iterator;

    // The empty maze: no tiles.
    Maze() = default;

    // Every hexagon within distance `radius` of (0,0), all walls standing, added for x from
    // -radius to radius and, within each x, for y upwards: 3r(r + 1) + 1 tiles.
    static Maze filled(std::uint16_t radius);

    std::size_t size() const noexcept { return walls_.size(); }
    bool empty() const noexcept { return walls_.empty(); }

    bool contains(HexCoord h) const noexcept { return index_of(h).has_value(); }

    // The tile at a coordinate, or nothing when the maze has none there.
    std::optional<MazeTile> find(HexCoord h) const noexcept {
        const std::optional<std::size_t> i = index_of(h);
        if (!i) {
            return std::nullopt;
        }
        return MazeTile{h, walls_[*i]};
    }

    // The walls of the tile at a coordinate, writable, or null when the maze has none there.
    WallSet* walls_at(HexCoord h) noexcept {
        const std::optional<std::size_t> i = index_of(h);
        return i ? &walls_[*i] : nullptr;
    }

    // Every tile once, as values; the order is the fill order but callers must not rely on it.
    Iterator begin() const noexcept;
    Iterator end() const noexcept;

    friend bool operator==(const Maze&, const Maze&) = default;

  private:
    friend class Walk;

    // Where the tile at a coordinate is stored, or nothing when the maze has none there.
    std::optional<std::size_t> index_of(HexCoord h) const noexcept {
        if (walls_.empty()) {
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

    std::int32_t radius_ = 0;
    // row_base_[x + r] + y is the index of (x, y) in walls_.
    std::vector<std::int64_t> row_base_;
    std::vector<WallSet> walls_;
};

// Walks the board row by row, rebuilding each tile's position as it goes.
class Maze::Iterator {
  public:
    using iterator_concept = std::forward_iterator_tag;
    using value_type = MazeTile;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;

    MazeTile operator*() const noexcept { return MazeTile{pos_, maze_->walls_[index_]}; }

    Iterator& operator++() noexcept {
        ++index_;
        const std::int32_t r = maze_->radius_;
        if (++pos_.y > std::min(r, r - pos_.x)) {
            ++pos_.x;
            pos_.y = std::max(-r, -pos_.x - r);
        }
        return *this;
    }
    Iterator operator++(int) noexcept {
        Iterator before = *this;
        ++*this;
        return before;
    }

    friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
        return a.index_ == b.index_;
    }

  private:
    friend class Maze;
    Iterator(const Maze* maze, HexCoord pos, std::size_t index) noexcept
        : maze_(maze), pos_(pos), index_(index) {}

    const Maze* maze_ = nullptr;
    HexCoord pos_;
    std::size_t index_ = 0;
};

inline Maze::Iterator Maze::begin() const noexcept {
    return Iterator(this, HexCoord{-radius_, 0}, 0);
}
inline Maze::Iterator Maze::end() const noexcept {
    return Iterator(this, HexCoord{}, size());
}

// No tile exists at `pos`.
struct MissingTile {
    HexCoord pos;
    friend constexpr bool operator==(const MissingTile&, const MissingTile&) = default;
};

// The failure of an operation on one tile.
using MazeAccessError = std::variant<MissingTile>;

// "MissingTile(x,y)".
std::string to_string(const MazeAccessError& error);

// Opens the side of the tile at `h` toward `d` and reports whether a wall stood there. Fails
// with MissingTile, leaving the maze unchanged, when there is no tile at `h`.
Result<bool, MazeAccessError> remove_wall(Maze& maze, HexCoord h, HexDirection d);

}  // namespace gridloom::maze
