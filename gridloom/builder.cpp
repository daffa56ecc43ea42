// The maze builder.
#include "gridloom/builder.hpp"

#include <new>

#include "gridloom/backtracking.hpp"

namespace gridloom::maze {

std::string to_string(const MazeBuildError& error) {
    if (const auto* outside = std::get_if<StartOutsideMaze>(&error)) {
        return "StartOutsideMaze" + display_tile_position(MazeTile{outside->start, WallSet{}});
    }
    if (std::holds_alternative<OutOfMemory>(error)) {
        return "OutOfMemory";
    }
    return "MissingRadius";
}

Result<Maze, MazeBuildError> build_maze(const MazeOptions& options) {
    if (!options.radius) {
        return Unexpected<MazeBuildError>{MissingRadius{}};
    }
    const std::uint16_t radius = *options.radius;
    // The board of radius r is exactly the hexagons within distance r, so this is the same
    // test as looking the start up in the filled board, without filling one to throw away.
    if (options.start && options.start->length() > radius) {
        return Unexpected<MazeBuildError>{StartOutsideMaze{*options.start}};
    }
    try {
        Maze maze = Maze::filled(radius);
        generate_backtracking(maze, options.start.value_or(HexCoord{0, 0}), options.seed);
        return maze;
    } catch (const std::bad_alloc&) {
        // Whatever was allocated is freed by now; the program carries on without the maze.
        return Unexpected<MazeBuildError>{OutOfMemory{}};
    }
}

}  // namespace gridloom::maze
