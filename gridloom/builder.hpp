// Building a maze from options: fill a hexagon board with closed tiles, then carve it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "gridloom/hex.hpp"
#include "gridloom/maze.hpp"
#include "gridloom/result.hpp"

namespace gridloom::maze {

struct MazeOptions {
    // Without a seed the maze comes from the calling thread's generator and cannot be rebuilt.
    std::optional<std::uint64_t> seed{};
    // Where the carve begins; (0,0) when absent.
    std::optional<HexCoord> start{};
    // Required: the board holds every hexagon within this distance of (0,0).
    std::optional<std::uint16_t> radius{};
};

// The options hold no radius.
struct MissingRadius {
    friend constexpr bool operator==(const MissingRadius&, const MissingRadius&) = default;
};

// The start is not a tile of the board.
struct StartOutsideMaze {
    HexCoord start;
    friend constexpr bool operator==(const StartOutsideMaze&, const StartOutsideMaze&) = default;
};

// The memory for the board, or for the walk that carves it, could not be had. Any radius is
// accepted, but the board of radius r takes about 1.2 r^2 bytes (r = 65535: 13 GB).
struct OutOfMemory {
    friend constexpr bool operator==(const OutOfMemory&, const OutOfMemory&) = default;
};

using MazeBuildError = std::variant<MissingRadius, StartOutsideMaze, OutOfMemory>;

// "MissingRadius", "StartOutsideMaze(x,y)" or "OutOfMemory".
std::string to_string(const MazeBuildError& error);

// A perfect maze of the given radius, carved from the start (or (0,0)) with the seed. With a
// seed the result depends only on the radius, the start and the seed. Never throws: running out
// of memory is the OutOfMemory error.
Result<Maze, MazeBuildError> build_maze(const MazeOptions& options);

}  // namespace gridloom::maze
