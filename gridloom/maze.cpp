// Filling a board with closed tiles, and removing single walls.
#include "gridloom/maze.hpp"

#include <algorithm>

namespace gridloom::maze {

// Lays out a closed board as one flat array with a base per row, then opens single walls in place
// through the lookup that those bases serve.
Maze Maze::filled(std::uint16_t radius) {
    const std::int32_t r = radius;
    Maze maze;
    maze.radius_ = r;
    maze.row_base_.reserve(2 * static_cast<std::size_t>(r) + 1);
    std::int64_t filled = 0;
    for (std::int32_t x = -r; x <= r; ++x) {
        const std::int32_t low = std::max(-r, -x - r);
        const std::int32_t high = std::min(r, r - x);
        // Subtracting low lets y be added directly, even when negative: radius 1 gives bases 0, 3,
        // 6, so (0,-1) lands at index 2.
        maze.row_base_.push_back(filled - low);
        filled += high - low + 1;
    }
    maze.walls_.assign(static_cast<std::size_t>(filled), WallSet{});
    return maze;
}

std::string to_string(const MazeAccessError& error) {
    const MissingTile& missing = std::get<MissingTile>(error);
    return "MissingTile" + display_tile_position(MazeTile{missing.pos, WallSet{}});
}

Result<bool, MazeAccessError> remove_wall(Maze& maze, HexCoord h, HexDirection d) {
    WallSet* const walls = maze.walls_at(h);
    if (walls == nullptr) {
        return Unexpected<MazeAccessError>{MissingTile{h}};
    }
    // Only this tile's side changes; the neighbour's matching wall needs its own call with the
    // opposite direction.
    return walls->remove(d);
}

}  // namespace gridloom::maze
