// Fuzzes the maze builder on small boards: options from the input's bytes give either the error
// the options call for, or a perfect maze over the whole board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "gridloom/builder.hpp"

namespace {

// Reads the input front to back; past its end every value reads as zero.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <class T>
    T next() {
        T value{};
        const std::size_t taken = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, taken);
        data_ += taken;
        size_ -= taken;
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Every tile of the board, each open side matched by its neighbour's, a tree's number of
// passages, and every tile reached from the centre: a spanning tree.
bool is_perfect(const gridloom::maze::Maze& maze, std::int32_t radius) {
    const std::size_t r = static_cast<std::size_t>(radius);
    if (maze.size() != 3 * r * (r + 1) + 1) {
        return false;
    }
    std::size_t open_sides = 0;
    for (const gridloom::maze::MazeTile& tile : maze) {
        for (const gridloom::HexDirection d : gridloom::all_directions) {
            if (tile.walls.contains(d)) {
                continue;
            }
            const auto next = maze.find(gridloom::neighbour(tile.pos, d));
            if (!next || next->walls.contains(d.opposite())) {
                return false;
            }
            ++open_sides;
        }
    }
    if (open_sides != 2 * (maze.size() - 1)) {
        return false;
    }
    // Connected as well: a tree.
    std::unordered_set<gridloom::HexCoord> reached{gridloom::HexCoord{0, 0}};
    std::vector<gridloom::HexCoord> frontier{gridloom::HexCoord{0, 0}};
    while (!frontier.empty()) {
        const gridloom::HexCoord here = frontier.back();
        frontier.pop_back();
        for (const gridloom::HexDirection d : gridloom::all_directions) {
            const gridloom::HexCoord next = gridloom::neighbour(here, d);
            if (!maze.find(here)->walls.contains(d) && reached.insert(next).second) {
                frontier.push_back(next);
            }
        }
    }
    return reached.size() == maze.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const auto present = bytes.next<std::uint8_t>();
    gridloom::maze::MazeOptions options;
    // Boards up to radius 63 keep each run quick; the large ones are the benchmark's.
    const auto radius = static_cast<std::uint16_t>(bytes.next<std::uint8_t>() % 64);
    const auto seed = bytes.next<std::uint64_t>();
    const gridloom::HexCoord start{bytes.next<std::int32_t>(), bytes.next<std::int32_t>()};
    if (present & 1u) {
        options.radius = radius;
    }
    if (present & 2u) {
        options.seed = seed;
    }
    if (present & 4u) {
        options.start = start;
    }

    const auto result = gridloom::maze::build_maze(options);
    if (!options.radius) {
        if (result || !std::holds_alternative<gridloom::maze::MissingRadius>(result.error())) {
            std::abort();
        }
        return 0;
    }
    if (options.start && options.start->length() > radius) {
        if (result || !std::holds_alternative<gridloom::maze::StartOutsideMaze>(result.error())) {
            std::abort();
        }
        return 0;
    }
    if (!result || !is_perfect(*result, radius)) {
        std::abort();
    }
    return 0;
}
