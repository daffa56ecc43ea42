// The depth-first walk with an explicit stack.
#include "gridloom/backtracking.hpp"

#include <algorithm>
#include <bit>

namespace gridloom::maze {

namespace {

constexpr std::size_t permutations = 720;  // 6!

constexpr std::uint32_t direction_at(std::uint32_t order, std::uint32_t position) {
    return (order >> (3 * position)) & 7u;
}

// The shuffle's five results j (for i = 5 down to 1, j < i + 1) as one mixed-radix number:
// j5 * 120 + j4 * 24 + j3 * 6 + j2 * 2 + j1.
constexpr std::array<std::uint32_t, HexDirection::count> weights{0, 1, 2, 6, 24, 120};

// The packed order that Fisher-Yates from the end produces for each combination of results.
constexpr std::array<std::uint32_t, permutations> shuffled_orders = [] {
    std::array<std::uint32_t, permutations> table{};
    for (std::uint32_t code = 0; code < permutations; ++code) {
        std::array<std::uint32_t, HexDirection::count> order{0, 1, 2, 3, 4, 5};
        for (std::uint32_t i = HexDirection::count - 1; i >= 1; --i) {
            const std::uint32_t j = code / weights[i] % (i + 1);
            std::swap(order[i], order[j]);
        }
        for (std::uint32_t p = 0; p < order.size(); ++p) {
            table[code] |= order[p] << (3 * p);
        }
    }
    return table;
}();
static_assert(shuffled_orders[0] == (1 | 2u << 3 | 3u << 6 | 4u << 9 | 5u << 12 | 0u << 15),
              "all results 0 rotate the list by one");

constexpr std::array<std::uint32_t, HexDirection::count> zones{0,
                                                               rng::draw_zone(2),
                                                               rng::draw_zone(3),
                                                               rng::draw_zone(4),
                                                               rng::draw_zone(5),
                                                               rng::draw_zone(6)};

// The shuffle's draws, each a draw_below(i + 1) that consumes its rejected words. A rejection
// is close to a coin toss, so each word's outcome is applied without a branch: a mispredicted
// branch per word would cost more than the word itself.
std::uint32_t shuffled_order(rng::SeededRng& rng) noexcept {
    std::uint32_t code = 0;
    std::uint32_t i = HexDirection::count - 1;
    while (i != 0) {
        const std::uint64_t m = std::uint64_t{rng.next_u32()} * (i + 1);
        const std::uint32_t accepted = static_cast<std::uint32_t>(m) <= zones[i] ? 1u : 0u;
        code += static_cast<std::uint32_t>(m >> 32) * weights[i] & (0u - accepted);
        i -= accepted;
    }
    return shuffled_orders[code];
}

}  // namespace

std::array<HexDirection, HexDirection::count> shuffle_directions(rng::SeededRng& rng) {
    const std::uint32_t order = shuffled_order(rng);
    std::array<HexDirection, HexDirection::count> directions{};
    for (std::uint32_t p = 0; p < directions.size(); ++p) {
        directions[p] = HexDirection(static_cast<std::uint8_t>(direction_at(order, p)));
    }
    return directions;
}

Walk::Walk(Maze& maze, rng::SeededRng& rng) : maze_(maze), rng_(rng) {
    if (maze.empty()) {
        return;
    }
    const std::int32_t g = maze.radius_ + 1;
    guarded_radius_ = g;
    guarded_row_base_.reserve(2 * static_cast<std::size_t>(g) + 1);
    std::int64_t count = 0;
    for (std::int32_t x = -g; x <= g; ++x) {
        const std::int32_t low = std::max(-g, -x - g);
        guarded_row_base_.push_back(count - low);
        count += std::min(g, g - x) - low + 1;
    }
    visited_.assign((static_cast<std::size_t>(count) + 63) / 64, 0);
    // Mark the ring: the lowest and highest hexagon of every column, and the outer columns.
    for (std::int32_t x = -g; x <= g; ++x) {
        const std::int32_t low = std::max(-g, -x - g);
        const std::int32_t high = std::min(g, g - x);
        for (std::int32_t y = low; y <= high; ++y) {
            if (HexCoord{x, y}.length() == g) {
                const std::size_t i = guarded_index(HexCoord{x, y});
                visited_[i / 64] |= std::uint64_t{1} << (i % 64);
            }
            if (x != -g && x != g && y == low) {
                y = high - 1;  // the inside of the column is the board
            }
        }
    }
}

bool Walk::carve_from(HexCoord tile) {
    if (!maze_.contains(tile)) {
        return false;
    }
    if (!stack_.empty()) {
        resume_.reserve(resume_.size() + 1);
        resume_.push_back(here_);
    }
    enter(tile, back_to_resume);
    return true;
}

void Walk::enter(HexCoord tile, std::uint32_t back) {
    const std::size_t i = guarded_index(tile);
    visited_[i / 64] |= std::uint64_t{1} << (i % 64);
    stack_.push(shuffled_order(rng_) | back << back_shift);
    here_ = tile;
}

std::uint32_t Walk::unvisited_neighbours(HexCoord tile) const noexcept {
    const std::size_t column = static_cast<std::size_t>(std::int64_t{tile.x} + guarded_radius_);
    const std::int64_t y = tile.y;
    const auto here = static_cast<std::size_t>(guarded_row_base_[column] + y);
    const auto right = static_cast<std::size_t>(guarded_row_base_[column + 1] + y);
    const auto left = static_cast<std::size_t>(guarded_row_base_[column - 1] + y);
    // The same order as the direction numbering: (1,0) (0,1) (-1,1) (-1,0) (0,-1) (1,-1).
    const std::uint32_t visited = static_cast<std::uint32_t>(is_visited(right)) |
                                  static_cast<std::uint32_t>(is_visited(here + 1)) << 1 |
                                  static_cast<std::uint32_t>(is_visited(left + 1)) << 2 |
                                  static_cast<std::uint32_t>(is_visited(left)) << 3 |
                                  static_cast<std::uint32_t>(is_visited(here - 1)) << 4 |
                                  static_cast<std::uint32_t>(is_visited(right - 1)) << 5;
    return ~visited & WallSet::all_walls;
}

// Trying the directions one by one changes nothing until one leads to an unvisited tile, so
// the walk finds that first direction at once: it takes the directions not yet tried, in
// shuffled order, and picks the first whose neighbour is unvisited now.
void Walk::run() {
    while (!stack_.empty()) {
        std::uint32_t& top = stack_.top();
        const std::uint32_t tried = (top >> tried_shift) & 7u;
        const std::uint32_t open = unvisited_neighbours(here_);
        std::uint32_t candidates = 0;
        for (std::uint32_t p = 0; p < HexDirection::count; ++p) {
            candidates |= ((open >> direction_at(top, p)) & 1u) << p;
        }
        candidates &= ~0u << tried;
        if (candidates == 0) {
            const std::uint32_t back = top >> back_shift;
            stack_.pop();
            if (back != back_to_resume) {
                here_ = neighbour(here_, HexDirection(static_cast<std::uint8_t>(back)));
            } else if (!resume_.empty()) {
                here_ = resume_.back();
                resume_.pop_back();
            }
            continue;
        }
        const auto position = static_cast<std::uint32_t>(std::countr_zero(candidates));
        const HexDirection d(static_cast<std::uint8_t>(direction_at(top, position)));
        top = (top & ~(7u << tried_shift)) | (position + 1) << tried_shift;
        const HexCoord c = here_;
        const HexCoord n = neighbour(c, d);
        // The same as removing each wall by coordinate; both tiles are known to exist.
        maze_.walls_[*maze_.index_of(c)].remove(d);
        maze_.walls_[*maze_.index_of(n)].remove(d.opposite());
        enter(n, d.opposite().index());
    }
}

bool Walk::visited(HexCoord tile) const {
    return maze_.contains(tile) && is_visited(guarded_index(tile));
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
