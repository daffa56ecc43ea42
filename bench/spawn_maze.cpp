// Spawning one floor (maze build, meshes and materials, root, tile and wall entities) at
// radius 20 and 50, with the heap allocations and page faults that one spawn makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/ecs/world.hpp"

#include "src/maze/commands.hpp"
#include "src/maze/components.hpp"
#include "tests/common/floor_world.hpp"
#include <sys/resource.h>

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
// These replace the global pair, so free() here does match the malloc() above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Minor page faults of this process so far: first touches of fresh memory.
long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A floor above the first, as a transition request spawns it.
void BM_SpawnMaze(benchmark::State& state) {
    const auto radius = static_cast<std::uint16_t>(state.range(0));
    const spirewalk::maze::components::MazeConfig config({0, 0}, {1, 0}, 0x5eed, {}, radius);
    std::size_t entities = 0;
    std::size_t spawn_allocations = 0;
    long faults = 0;
    std::int64_t spawns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        test_support::insert_floor_resources(*world);
        const std::size_t before = allocations;
        const long faults_before = minor_faults();
        state.ResumeTiming();

        spirewalk::maze::spawn_maze_command(config, 2)(*world);

        state.PauseTiming();
        faults += minor_faults() - faults_before;
        ++spawns;
        spawn_allocations = allocations - before;
        entities = world->entity_count();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["allocs/entity"] =
        static_cast<double>(spawn_allocations) / static_cast<double>(entities);
    state.counters["faults/spawn"] =
        spawns == 0 ? 0.0 : static_cast<double>(faults) / static_cast<double>(spawns);
}
BENCHMARK(BM_SpawnMaze)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
