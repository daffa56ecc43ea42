// Randomised depth-first carving: turns a closed board into a perfect maze.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gridloom/detail/block_stack.hpp"
#include "gridloom/hex.hpp"
#include "gridloom/maze.hpp"
#include "gridloom/rng.hpp"

namespace gridloom::maze {

// The six directions shuffled by Fisher-Yates from the end: for i = 5 down to 1, swap
// position i with position draw_below(i + 1).
std::array<HexDirection, HexDirection::count> shuffle_directions(rng::SeededRng& rng);

// One depth-first walk over a maze. The stack lives on the heap, so a walk of any length runs
// in constant thread stack, and it grows with the walk's depth rather than the maze's size. The
// constructor, carve_from and run throw std::bad_alloc when memory runs out.
class Walk {
  public:
    Walk(Maze& maze, rng::SeededRng& rng);

    // Enters a tile: marks it visited, shuffles its directions and pushes it. Returns false,
    // doing nothing, when the maze has no tile at `tile`.
    bool carve_from(HexCoord tile);

    // Walks until the stack is empty, opening the wall to each neighbour first reached.
    void run();

    bool visited(HexCoord tile) const;

  private:
    // A tile being walked is one word: its shuffled directions (3 bits each, the first to try
    // lowest), above them how many have been tried, and above that the direction back to the
    // tile it was entered from. Only the top tile's position is kept; each tile below is its
    // neighbour that way, so a word is a third of a position-carrying entry.
    static constexpr int tried_shift = 18;
    static constexpr int back_shift = 21;
    // The way back from a tile entered by carve_from: to where the walk was before, if anywhere.
    static constexpr std::uint32_t back_to_resume = 7;

    void enter(HexCoord tile, std::uint32_t back);
    // Bit d set: the neighbour toward d is a tile of the maze that the walk has not entered.
    std::uint32_t unvisited_neighbours(HexCoord tile) const noexcept;
    std::size_t guarded_index(HexCoord tile) const noexcept {
        return static_cast<std::size_t>(
            guarded_row_base_[static_cast<std::size_t>(std::int64_t{tile.x} + guarded_radius_)] +
            tile.y);
    }
    bool is_visited(std::size_t guarded) const noexcept {
        return (visited_[guarded / 64] >> (guarded % 64)) & 1u;
    }

    Maze& maze_;
    rng::SeededRng& rng_;
    // The visited set, one bit a hexagon over the board and a ring one wider, which starts
    // marked: a neighbour off the board then reads as visited, with no bounds test.
    std::int32_t guarded_radius_ = 0;
    std::vector<std::int64_t> guarded_row_base_;
    std::vector<std::uint64_t> visited_;
    detail::BlockStack stack_;
    // The position of the tile on top of the stack.
    HexCoord here_;
    // Where the walk resumes when a tile entered by carve_from over a walk in progress is done.
    std::vector<HexCoord> resume_;
};

// Carves `maze` in place from `start`, with a SeededRng made from `seed`, or with the calling
// thread's generator when there is none. Nothing is carved when `start` is not a tile. Throws
// std::bad_alloc when the walk runs out of memory, leaving the maze part carved.
void generate_backtracking(Maze& maze, HexCoord start, std::optional<std::uint64_t> seed);

}  // namespace gridloom::maze
