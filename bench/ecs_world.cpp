// Cost of the world's core operations over a million entities, one entity at a time: spawning,
// iterating, sparse and change-filtered queries, adding and removing a component, despawning,
// and the heap the world holds per entity.
//
// Every figure is reported as `ns_per_entity` (or per match / per operation). Memory comes from
// a counting global operator new/delete in this executable, so it is the world's own heap use,
// not the process's resident size.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/ecs/ecs.hpp"

namespace {

// ---- heap accounting ----
// Each block carries its size in a header so that unsized deletes can be counted too.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// Sum of the requested sizes of blocks not yet freed. Headers are not included, so the figure is
// what callers asked for.
std::atomic<std::int64_t> g_live_bytes{0};
// Highest value of g_live_bytes since memory_per_entity last set this to the current level.
std::atomic<std::int64_t> g_peak_bytes{0};

// Asks malloc for kHeader extra bytes, stores the size at the front and returns the address just
// past it. The shift equals the strictest fundamental alignment, so the returned pointer stays as
// well aligned as the block itself.
void* counted_alloc(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    // fetch_add returns the total before the addition, so size is added once more to get the total
    // with this block.
    const std::int64_t live =
        g_live_bytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
        static_cast<std::int64_t>(size);
    std::int64_t peak = g_peak_bytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + kHeader;
}

// Accepts null, as delete must. Any other pointer has to come from counted_alloc, because the size
// is read from the bytes just before it.
void counted_free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - kHeader;
    g_live_bytes.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(block)),
                           std::memory_order_relaxed);
    // The header address is what malloc returned, so that is what free must get, and the size has
    // to be read before this.
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return counted_alloc(size);
}
void* operator new[](std::size_t size) {
    return counted_alloc(size);
}
void operator delete(void* pointer) noexcept {
    counted_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    counted_free(pointer);
}
// The size argument is ignored: the header already holds it, so sized and unsized deletes subtract
// the same amount.
void operator delete(void* pointer, std::size_t) noexcept {
    counted_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    counted_free(pointer);
}

namespace {

constexpr std::int64_t kEntities = 1'000'000;

struct Position {
    float x = 0.0f;
    float y = 0.0f;
};
struct Velocity {
    float x = 0.0f;
    float y = 0.0f;
};
struct Tag {};

// Time per unit of work: `units` per iteration, shown as seconds per unit.
benchmark::Counter per_unit(std::int64_t units) {
    return benchmark::Counter(
        static_cast<double>(units),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Returns the entities in spawn order, so callers can pick every 10th or 100th by index.
std::vector<engine::Entity> spawn_moving(engine::World& world) {
    std::vector<engine::Entity> entities;
    entities.reserve(kEntities);
    for (std::int64_t i = 0; i < kEntities; ++i) {
        const float f = static_cast<float>(i);
        entities.push_back(world.spawn(Position{f, f}, Velocity{1.0f, 0.5f}));
    }
    return entities;
}

// Gives entities no Velocity, which leaves that component for the add and remove benchmarks to
// insert.
std::vector<engine::Entity> spawn_placed(engine::World& world) {
    std::vector<engine::Entity> entities;
    entities.reserve(kEntities);
    for (std::int64_t i = 0; i < kEntities; ++i) {
        entities.push_back(world.spawn(Position{}));
    }
    return entities;
}

void spawn_two_components(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the world can be destroyed while timing is paused; a local world
        // would be torn down after ResumeTiming and be counted.
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < kEntities; ++i) {
            const float f = static_cast<float>(i);
            benchmark::DoNotOptimize(world->spawn(Position{f, f}, Velocity{1.0f, 0.5f}));
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_entity"] = per_unit(kEntities);
}
BENCHMARK(spawn_two_components)->Unit(benchmark::kMillisecond);

// Heap held by the world after spawning, and its high-water mark while spawning.
void memory_per_entity(benchmark::State& state) {
    double retained = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        const std::int64_t before = g_live_bytes.load();
        // Starting the peak at the current level drops any higher mark left by earlier benchmarks.
        g_peak_bytes.store(before);
        {
            engine::World world;
            for (std::int64_t i = 0; i < kEntities; ++i) {
                const float f = static_cast<float>(i);
                world.spawn(Position{f, f}, Velocity{1.0f, 0.5f});
            }
            // Both readings must happen inside this block, while the world is alive. Growth of
            // 32,000,000 bytes, for example, would be reported as 32 bytes per entity.
            retained = static_cast<double>(g_live_bytes.load() - before) / kEntities;
            peak = static_cast<double>(g_peak_bytes.load() - before) / kEntities;
        }
    }
    state.counters["retained_bytes_per_entity"] = retained;
    state.counters["peak_bytes_per_entity"] = peak;
}
// One iteration is enough, as each pass overwrites retained and peak instead of averaging them.
BENCHMARK(memory_per_entity)->Unit(benchmark::kMillisecond)->Iterations(1);

void iterate_two_components(benchmark::State& state) {
    engine::World world;
    spawn_moving(world);
    for (auto _ : state) {
        for (auto [position, velocity] : world.query<engine::Mut<Position>, Velocity>()) {
            Position& p = position.write();
            p.x += velocity.x;
            p.y += velocity.y;
        }
        // Makes the compiler treat the written positions as observed, so the stores can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_entity"] = per_unit(kEntities);
}
BENCHMARK(iterate_two_components)->Unit(benchmark::kMillisecond);

void iterate_sparse_tag(benchmark::State& state) {
    engine::World world;
    const auto entities = spawn_moving(world);
    std::int64_t tagged = 0;
    // Every tenth entity gets the tag: 1,000,000 / 10 = 100,000 matches, spread evenly over the
    // spawn order.
    for (std::size_t i = 0; i < entities.size(); i += 10) {
        world.insert(entities[i], Tag{});
        ++tagged;
    }
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (engine::Entity entity : world.query<engine::Entity, engine::With<Tag>>()) {
            sum += entity.index;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Divides by the tagged entities, not by all of them, so any cost of passing over untagged
    // ones lands on the matches.
    state.counters["ns_per_match"] = per_unit(tagged);
}
BENCHMARK(iterate_sparse_tag)->Unit(benchmark::kMillisecond);

void add_component(benchmark::State& state) {
    engine::World world;
    const auto entities = spawn_placed(world);
    for (auto _ : state) {
        for (engine::Entity entity : entities) {
            world.insert(entity, Velocity{1.0f, 1.0f});
        }
        state.PauseTiming();
        // Restores the Position-only state untimed; without it, later iterations would insert over
        // an existing Velocity instead of adding one.
        for (engine::Entity entity : entities) {
            world.remove<Velocity>(entity);
        }
        state.ResumeTiming();
    }
    state.counters["ns_per_entity"] = per_unit(kEntities);
}
BENCHMARK(add_component)->Unit(benchmark::kMillisecond);

void remove_component(benchmark::State& state) {
    engine::World world;
    const auto entities = spawn_placed(world);
    for (auto _ : state) {
        // The reverse of add_component: the insert is setup, so that each timed remove finds a
        // Velocity to take away.
        state.PauseTiming();
        for (engine::Entity entity : entities) {
            world.insert(entity, Velocity{1.0f, 1.0f});
        }
        state.ResumeTiming();
        for (engine::Entity entity : entities) {
            world.remove<Velocity>(entity);
        }
    }
    state.counters["ns_per_entity"] = per_unit(kEntities);
}
BENCHMARK(remove_component)->Unit(benchmark::kMillisecond);

// A system with a Changed<Position> filter, after 1% of the positions were written.
void iterate_changed_filter(benchmark::State& state) {
    engine::World world;
    const auto entities = spawn_moving(world);
    std::int64_t seen = 0;
    // The lambda holds seen by reference, so seen is declared before the system and outlives it.
    auto system = engine::make_system(
        [&seen](engine::Query<engine::Entity, engine::Changed<Position>> changed) {
            for (engine::Entity entity : changed) {
                benchmark::DoNotOptimize(entity);
                ++seen;
            }
        });
    system->run(world);  // the first run sees everything as changed
    for (auto _ : state) {
        state.PauseTiming();
        // Writes 1,000,000 / 100 = 10,000 positions before each timed run. Going through write()
        // is what marks them as changed.
        for (std::size_t i = 0; i < entities.size(); i += 100) {
            world.get_mut<Position>(entities[i])->write().x += 1.0f;
        }
        // Cleared for each iteration, so after the loop it holds the matches of the last run
        // alone.
        seen = 0;
        state.ResumeTiming();
        system->run(world);
    }
    // Expects exactly 10,000 matches. More would mean that changes from before the previous run
    // still counted, fewer that some writes went unnoticed.
    if (seen != kEntities / 100) {
        state.SkipWithError("the changed filter matched the wrong entities");
    }
    // Divides by all the entities rather than the 10,000 matches, since the cost of interest is
    // checking the filter.
    state.counters["ns_per_visited_entity"] = per_unit(kEntities);
}
BENCHMARK(iterate_changed_filter)->Unit(benchmark::kMillisecond);

void despawn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        const auto entities = spawn_moving(*world);
        state.ResumeTiming();
        // Despawns in spawn order. Building the world and destroying what remains of it are both
        // untimed.
        for (engine::Entity entity : entities) {
            world->despawn(entity);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_entity"] = per_unit(kEntities);
}
BENCHMARK(despawn)->Unit(benchmark::kMillisecond);

}  // namespace
