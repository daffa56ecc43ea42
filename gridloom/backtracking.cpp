// The depth-first walk with an explicit stack.
#include "gridloom/backtracking.hpp"

#include <utility>

namespace gridloom::maze {

std::array<HexDirection, HexDirection::count> shuffle_directions(rng::SeededRng& rng) {
    std::array<HexDirection, HexDirection::count> order = all_directions;
    for (std::uint32_t i = HexDirection::count - 1; i >= 1; --i) {
        const std::uint32_t j = rng::draw_below(rng, i + 1);
        std::swap(order[i], order[j]);
    }
    return order;
}

Walk::Walk(Maze& maze, rng::SeededRng& rng) : maze_(maze), rng_(rng), visited_(maze.size(), 0) {}

bool Walk::carve_from(HexCoord tile) {
    const std::optional<std::size_t> index = maze_.index_of(tile);
    if (!index) {
        return false;
    }
    visited_[*index] = 1;
    const std::array<HexDirection, HexDirection::count> order = shuffle_directions(rng_);
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        packed |= std::uint32_t{order[i].index()} << (3 * i);
    }
    if (stack_.empty()) {
        // The walk may go nearly as deep as the maze is large; one allocation up front.
        stack_.reserve(maze_.size());
    }
    stack_.push_back(Entry{static_cast<std::uint32_t>(*index), packed});
    return true;
}

void Walk::run() {
    const std::span<const MazeTile> tiles = maze_.tiles();
    while (!stack_.empty()) {
        Entry& top = stack_.back();
        const std::uint32_t tried = top.order >> tried_shift;
        if (tried == HexDirection::count) {
            stack_.pop_back();
            continue;
        }
        const HexDirection d(static_cast<std::uint8_t>((top.order >> (3 * tried)) & 7u));
        top.order += 1u << tried_shift;
        const HexCoord c = tiles[top.tile].pos;
        const HexCoord n = neighbour(c, d);
        const std::optional<std::size_t> next = maze_.index_of(n);
        if (next && visited_[*next] == 0) {
            // Both results are ignored: both tiles exist and the walls were closed.
            (void)remove_wall(maze_, c, d);
            (void)remove_wall(maze_, n, d.opposite());
            carve_from(n);
        }
    }
}

bool Walk::visited(HexCoord tile) const {
    const std::optional<std::size_t> index = maze_.index_of(tile);
    return index && visited_[*index] != 0;
}

void generate_backtracking(Maze& maze, HexCoord start, std::optional<std::uint64_t> seed) {
    if (!maze.contains(start)) {
        return;
    }
    std::optional<rng::SeededRng> own;
    if (seed) {
        own.emplace(*seed);
    }
    rng::SeededRng& source = own ? *own : rng::thread_rng();
    Walk walk(maze, source);
    walk.carve_from(start);
    walk.run();
}

}  // namespace gridloom::maze
