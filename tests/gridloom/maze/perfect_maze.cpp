// A checker for the invariants of a carved maze.
#include "perfect_maze.hpp"

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

namespace gridloom_test {

using gridloom::all_directions;
using gridloom::HexCoord;
using gridloom::maze::Maze;
using gridloom::maze::MazeTile;

::testing::AssertionResult is_perfect_maze(const Maze& maze, std::uint16_t radius) {
    // Widening first keeps the product out of int arithmetic, which radii near 65535 would
    // overflow. Radius 2 gives 3 * 2 * 3 + 1 = 19 tiles.
    const std::size_t r = radius;
    const std::size_t expected_tiles = 3 * r * (r + 1) + 1;
    if (maze.size() != expected_tiles) {
        return ::testing::AssertionFailure()
               << maze.size() << " tiles, expected " << expected_tiles;
    }
    std::unordered_set<HexCoord> seen;
    std::size_t open_sides = 0;
    for (const MazeTile& tile : maze) {
        // With the count already right, tiles that are all on the board and all different must be
        // the whole board.
        if (tile.pos.length() > radius || !seen.insert(tile.pos).second) {
            return ::testing::AssertionFailure()
                   << "tile off the board or twice: " << tile.pos.x << "," << tile.pos.y;
        }
        // An empty lookup also compares unequal to the tile, so a missing key and a wrong value
        // both fail here.
        if (maze.find(tile.pos) != tile) {
            return ::testing::AssertionFailure()
                   << "lookup misses " << tile.pos.x << "," << tile.pos.y;
        }
        if ((tile.walls.bits() & 0xC0) != 0) {
            return ::testing::AssertionFailure() << "bits 6 or 7 set";
        }
        for (const auto d : all_directions) {
            if (tile.walls.contains(d)) {
                continue;
            }
            // A passage is counted from both of its tiles, so the total is twice the number of
            // open pairs.
            ++open_sides;
            const std::optional<MazeTile> other = maze.find(gridloom::neighbour(tile.pos, d));
            if (!other) {
                return ::testing::AssertionFailure() << "rim opened at " << tile.pos.x << ","
                                                     << tile.pos.y << " toward " << int{d.index()};
            }
            // The neighbour must be open on the side facing back, or the passage could be walked
            // in one direction only.
            if (other->walls.contains(d.opposite())) {
                return ::testing::AssertionFailure() << "walls disagree at " << tile.pos.x << ","
                                                     << tile.pos.y << " toward " << int{d.index()};
            }
        }
    }
    // Seven tiles need six pairs and so twelve open sides. More would mean a loop, fewer a part
    // cut off.
    if (open_sides != 2 * (expected_tiles - 1)) {
        return ::testing::AssertionFailure()
               << open_sides / 2 << " open pairs, expected " << expected_tiles - 1;
    }
    // With tile count - 1 open pairs, reaching every tile means the pairs form a tree.
    std::unordered_set<HexCoord> reached{HexCoord{0, 0}};
    std::vector<HexCoord> pending{HexCoord{0, 0}};
    while (!pending.empty()) {
        const HexCoord c = pending.back();
        pending.pop_back();
        for (const auto d : all_directions) {
            // The lookup cannot be empty: the centre is on a board of any radius, and the loop
            // above has rejected openings that lead off it.
            if (maze.find(c)->walls.contains(d)) {
                continue;
            }
            const HexCoord n = gridloom::neighbour(c, d);
            // A tile is marked when it is queued, not when it is taken out, so it is queued once
            // and the search ends even if the passages form a loop.
            if (reached.insert(n).second) {
                pending.push_back(n);
            }
        }
    }
    if (reached.size() != maze.size()) {
        return ::testing::AssertionFailure()
               << reached.size() << " of " << maze.size() << " tiles reachable";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gridloom_test
