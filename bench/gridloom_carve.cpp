// Carving seeded mazes against the cost of drawing their words alone, with the memory the
// built maze keeps and the peak the build reaches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "gridloom/backtracking.hpp"
#include "gridloom/builder.hpp"
#include "gridloom/rng.hpp"

#include <malloc.h>
#include <sys/resource.h>

// Heap accounting for this process: live bytes and their high-water mark.
namespace {
std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    live_bytes += malloc_usable_size(p);
    peak_bytes = live_bytes > peak_bytes ? live_bytes : peak_bytes;
    return p;
}

// These replace the global pair, so free() here does match the malloc() above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        live_bytes -= malloc_usable_size(p);
        std::free(p);
    }
}
#pragma GCC diagnostic pop

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr std::uint64_t seed = 2024;

std::size_t tile_count(std::uint16_t radius) {
    const std::size_t r = radius;
    return 3 * r * (r + 1) + 1;
}

// How many words the carve of this board takes: carve, then find where its stream stopped.
std::size_t words_taken(std::uint16_t radius) {
    gridloom::maze::Maze maze = gridloom::maze::Maze::filled(radius);
    gridloom::rng::SeededRng rng(seed);
    gridloom::maze::Walk walk(maze, rng);
    walk.carve_from(gridloom::HexCoord{0, 0});
    walk.run();
    const std::uint64_t after = rng.next_u64();
    gridloom::rng::SeededRng replay(seed);
    std::uint64_t window = replay.next_u64();
    std::size_t taken = 0;
    while (window != after) {
        window = (window >> 32) | (std::uint64_t{replay.next_u32()} << 32);
        ++taken;
    }
    return taken;
}

void carve(benchmark::State& state) {
    const auto radius = static_cast<std::uint16_t>(state.range(0));
    const std::size_t tiles = tile_count(radius);
    std::size_t kept = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = live_bytes;
        peak_bytes = live_bytes;
        auto maze = gridloom::maze::build_maze({.seed = seed, .radius = radius});
        kept = live_bytes - before;
        peak = peak_bytes - before;
        benchmark::DoNotOptimize(maze);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["time_per_tile"] = benchmark::Counter(
        static_cast<double>(tiles),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["maze_bytes_per_tile"] = static_cast<double>(kept) / static_cast<double>(tiles);
    state.counters["build_peak_bytes_per_tile"] =
        static_cast<double>(peak) / static_cast<double>(tiles);
    state.counters["process_max_rss_kib"] = static_cast<double>(usage.ru_maxrss);
}

// The floor: the same number of words from the same stream, with nothing done with them.
void draw_words(benchmark::State& state) {
    const auto radius = static_cast<std::uint16_t>(state.range(0));
    const std::size_t words = words_taken(radius);
    for (auto _ : state) {
        gridloom::rng::SeededRng rng(seed);
        std::uint32_t mix = 0;
        for (std::size_t i = 0; i < words; ++i) {
            mix ^= rng.next_u32();
        }
        benchmark::DoNotOptimize(mix);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["words_per_tile"] =
        static_cast<double>(words) / static_cast<double>(tile_count(radius));
    state.counters["time_per_tile"] = benchmark::Counter(
        static_cast<double>(tile_count(radius)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(carve)->Arg(258)->Arg(50)->Unit(benchmark::kMillisecond);
// 75 M tiles: the time and the peak bytes per tile of a large board.
BENCHMARK(carve)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(draw_words)->Arg(258)->Arg(50)->Unit(benchmark::kMillisecond);
