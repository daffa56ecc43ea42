// Filling a board with closed tiles, and removing single walls.
#include "gridloom/maze.hpp"

#include <algorithm>

namespace gridloom::maze {

Maze Maze::filled(std::uint16_t radius) {
    const std::int32_t r = radius;
    Maze maze;
    maze.radius_ = radius;
    maze.row_base_.reserve(2 * static_cast<std::size_t>(r) + 1);
    maze.tiles_.reserve(3 * static_cast<std::size_t>(r) * (static_cast<std::size_t>(r) + 1) + 1);
    for (std::int32_t x = -r; x <= r; ++x) {
        const std::int32_t low = std::max(-r, -x - r);
        const std::int32_t high = std::min(r, r - x);
        maze.row_base_.push_back(static_cast<std::int64_t>(maze.tiles_.size()) - low);
        for (std::int32_t y = low; y <= high; ++y) {
            maze.tiles_.push_back(MazeTile{HexCoord{x, y}, WallSet{}});
        }
    }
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
    return walls->remove(d);
}

}  // namespace gridloom::maze
