// Cost of the world's core operations over a million entities, one entity at a time: spawning,
// iterating, sparse and change-filtered queries, adding and removing a component, despawning,
// building and walking a hierarchy, and the heap the world holds per entity.
//
// Every figure is reported as `ns_per_entity` (or per match / per operation). Memory comes from
// a counting global operator new/delete in this executable, so it is the world's own heap use,
// not the process's resident size. After the runs, the ratios that have budgets are printed
// with their budgets (medians when run with --benchmark_repetitions).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/ecs/ecs.hpp"

#include <sys/resource.h>

namespace {

// ---- heap accounting ----
// Each block carries its size in a header so that unsized deletes can be counted too.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// Sum of the requested sizes of the blocks now alive, without headers or malloc's own overhead. It
// is atomic because operator new and delete may run on several threads at once.
std::atomic<std::int64_t> g_live_bytes{0};
// High-water mark of g_live_bytes. It only rises inside counted_alloc, so a benchmark that wants
// its own peak has to store the current live count here first.
std::atomic<std::int64_t> g_peak_bytes{0};

// Allocates size plus a header, writes the size into the header and returns the address just past
// it. A request for 100 bytes raises the live count by 100, whatever the header takes.
void* counted_alloc(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    // fetch_add returns the value before the addition, so size is added again to get the total
    // that includes this block.
    const std::int64_t live =
        g_live_bytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
        static_cast<std::int64_t>(size);
    std::int64_t peak = g_peak_bytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the current mark, so the loop ends either when this
    // total is stored or when another thread has stored one at least as high.
    while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live)) {
    }
    // The header is as long as the strictest fundamental alignment, so the address after it is
    // still aligned for ordinary types.
    return static_cast<char*>(block) + kHeader;
}

// Takes a pointer that counted_alloc returned, steps back to its header and subtracts the size
// found there. Null is accepted because deleting a null pointer is legal.
void counted_free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - kHeader;
    // The size has to be read before the free below, since the header is part of the block being
    // released.
    g_live_bytes.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(block)),
                           std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

// Replacing the global operators routes allocations of the engine, the standard library and the
// benchmark library through the counter. New and delete must be replaced together: free needs the
// address of the header, not the one the caller holds.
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
// The size passed by a sized delete is ignored, because the header already holds it.
void operator delete(void* pointer, std::size_t) noexcept {
    counted_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    counted_free(pointer);
}

namespace {

// Also the divisor of the per-entity figures. The strides of 10 and 100 used below divide it
// evenly, giving 100,000 tagged and 10,000 changed entities.
constexpr std::int64_t kEntities = 1'000'000;

constexpr std::int64_t kRoots = 1'000;
constexpr std::int64_t kChildrenPerRoot = 199;
// Each root counts along with its children: 1,000 * (199 + 1) = 200,000 entities.
constexpr std::int64_t kHierarchyEntities = kRoots * (kChildrenPerRoot + 1);

// Three floats, 12 bytes. The counter names and budget texts that say "12-byte" depend on this
// size, and so does Velocity's.
struct Position {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
struct Velocity {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
// Has no data, so what it costs in memory or time is the bookkeeping of its storage.
struct Tag {};

// Time per unit of work: `units` per iteration, shown as seconds per unit.
benchmark::Counter per_unit(std::int64_t units) {
    // The rate flag multiplies units by the iterations and divides by the time; the invert flag
    // turns that into time per unit. With 1,000,000 units, 10 iterations and 0.05 s, the rate is
    // 2e8 per second and the result 5e-9 s, which the console shows as 5n. The stored value is
    // therefore in seconds, even under an "ns_" name.
    return benchmark::Counter(
        static_cast<double>(units),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<engine::Entity> spawn_moving(engine::World& world) {
    std::vector<engine::Entity> entities;
    entities.reserve(kEntities);
    for (std::int64_t i = 0; i < kEntities; ++i) {
        const float f = static_cast<float>(i);
        entities.push_back(world.spawn(Position{f, f, f}, Velocity{1.0f, 0.5f, 0.25f}));
    }
    return entities;
}

// Leaves Velocity out, so that the add and remove benchmarks can insert it as a component the
// entity does not have yet.
std::vector<engine::Entity> spawn_placed(engine::World& world) {
    std::vector<engine::Entity> entities;
    entities.reserve(kEntities);
    for (std::int64_t i = 0; i < kEntities; ++i) {
        entities.push_back(world.spawn(Position{}));
    }
    return entities;
}

// The count is cumulative for the whole process, so callers subtract two readings.
std::int64_t minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Each iteration spawns into a new world, as a game does after the last one went; the faults
// are the first touches of memory the previous world gave back.
void spawn_two_components(benchmark::State& state) {
    std::int64_t faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        // Read after the world is constructed, so that faults from its construction are left out.
        const std::int64_t before = minor_faults();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < kEntities; ++i) {
            const float f = static_cast<float>(i);
            benchmark::DoNotOptimize(world->spawn(Position{f, f, f}, Velocity{1.0f, 0.5f, 0.25f}));
        }
        state.PauseTiming();
        // Taken before the world is destroyed, so that the difference covers the spawning alone.
        faults += minor_faults() - before;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_entity"] = per_unit(kEntities);
    // Averages over all iterations: 10,000 faults in 2 iterations give 10,000 * 1000 / 2,000,000 =
    // 5 per 1000 spawns.
    state.counters["faults_per_1000_spawns"] =
        static_cast<double>(faults) * 1000.0 /
        static_cast<double>(kEntities * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(spawn_two_components)->Unit(benchmark::kMillisecond);

// Heap held by the world after spawning, and its high-water mark while spawning.
void memory_per_entity(benchmark::State& state) {
    double retained = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        const std::int64_t before = g_live_bytes.load();
        // Lowers the mark to the present level; otherwise a higher peak from an earlier benchmark
        // would be reported as this one's.
        g_peak_bytes.store(before);
        {
            engine::World world;
            for (std::int64_t i = 0; i < kEntities; ++i) {
                const float f = static_cast<float>(i);
                world.spawn(Position{f, f, f}, Velocity{1.0f, 0.5f, 0.25f});
            }
            // Both readings are taken while the world is still alive. Subtracting the starting
            // level removes heap that was in use before it.
            retained = static_cast<double>(g_live_bytes.load() - before) / kEntities;
            peak = static_cast<double>(g_peak_bytes.load() - before) / kEntities;
        }
    }
    state.counters["retained_bytes_per_entity"] = retained;
    state.counters["peak_bytes_per_entity"] = peak;
}
// One iteration is enough because the results are byte counts, not times.
BENCHMARK(memory_per_entity)->Unit(benchmark::kMillisecond)->Iterations(1);

// Adds velocity to position for each entity, with write access requested for Position alone. This
// is the base figure of the tag query budget.
void iterate_two_components(benchmark::State& state) {
    engine::World world;
    spawn_moving(world);
    for (auto _ : state) {
        for (auto [position, velocity] : world.query<engine::Mut<Position>, Velocity>()) {
            Position& p = position.write();
            p.x += velocity.x;
            p.y += velocity.y;
            p.z += velocity.z;
        }
        // Makes the compiler treat the written positions as observed, so the updates cannot be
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
    // Tags one entity in ten. The time is later divided by the 100,000 matches, not by the million
    // entities in the world.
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
    state.counters["ns_per_match"] = per_unit(tagged);
}
BENCHMARK(iterate_sparse_tag)->Unit(benchmark::kMillisecond);

void add_component(benchmark::State& state) {
    engine::World world;
    const auto entities = spawn_placed(world);
    for (auto _ : state) {
        for (engine::Entity entity : entities) {
            world.insert(entity, Velocity{1.0f, 1.0f, 1.0f});
        }
        // Untimed removal returns the entities to Position alone, so the next iteration adds the
        // component again instead of overwriting it.
        state.PauseTiming();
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
        // The mirror of add_component: the component must be put back before each timed removal,
        // or later iterations would have nothing to remove.
        state.PauseTiming();
        for (engine::Entity entity : entities) {
            world.insert(entity, Velocity{1.0f, 1.0f, 1.0f});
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
    // One system object serves all the runs, since what counts as changed depends on when that
    // system last ran.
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
        // Writes to entities 0, 100, 200 and so on, 10,000 in all. The pointer is used without a
        // check because spawn_moving gave each entity a Position.
        for (std::size_t i = 0; i < entities.size(); i += 100) {
            world.get_mut<Position>(entities[i])->write().x += 1.0f;
        }
        // Cleared before each run, which also discards the count of the first full run, so after
        // the loop it holds the matches of the last run alone.
        seen = 0;
        state.ResumeTiming();
        system->run(world);
    }
    // Guards the meaning of the timing: a filter that matched too many or too few entities would
    // give a figure for different work.
    if (seen != kEntities / 100) {
        state.SkipWithError("the changed filter matched the wrong entities");
    }
    // Divides by all entities, not by the 1% that match, since the cost of interest is that of
    // passing over the unchanged ones.
    state.counters["ns_per_visited_entity"] = per_unit(kEntities);
}
BENCHMARK(iterate_changed_filter)->Unit(benchmark::kMillisecond);

void despawn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Despawning uses up the entities, so each iteration needs a freshly filled world, built
        // while the clock is stopped.
        auto world = std::make_unique<engine::World>();
        const auto entities = spawn_moving(*world);
        state.ResumeTiming();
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

// What one storage costs per entity it holds: a world of entities without components, then the
// same with one 12-byte component, then with an empty tag as well.
void storage_bytes_per_entity(benchmark::State& state) {
    double entities = 0.0;
    double component = 0.0;
    double tag = 0.0;
    for (auto _ : state) {
        engine::World world;
        std::vector<engine::Entity> spawned;
        // Reserved before the first reading, so the list's own memory is not charged to the world.
        spawned.reserve(kEntities);
        const std::int64_t listed = g_live_bytes.load();
        for (std::int64_t i = 0; i < kEntities; ++i) {
            spawned.push_back(world.spawn_empty());
        }
        const std::int64_t bare = g_live_bytes.load();
        for (engine::Entity entity : spawned) {
            world.insert(entity, Position{});
        }
        const std::int64_t with_component = g_live_bytes.load();
        for (engine::Entity entity : spawned) {
            world.insert(entity, Tag{});
        }
        const std::int64_t with_tag = g_live_bytes.load();
        // Each stage is charged with the growth since the reading before it, so the three figures
        // do not overlap.
        entities = static_cast<double>(bare - listed) / kEntities;
        component = static_cast<double>(with_component - bare) / kEntities;
        tag = static_cast<double>(with_tag - with_component) / kEntities;
    }
    state.counters["entity_table_bytes_per_entity"] = entities;
    state.counters["storage_12_byte_bytes_per_entity"] = component;
    state.counters["storage_tag_bytes_per_entity"] = tag;
}
BENCHMARK(storage_bytes_per_entity)->Unit(benchmark::kMillisecond)->Iterations(1);

// Roots and their children, each with a Position, linked one child at a time.
std::vector<engine::Entity> build_hierarchy(engine::World& world) {
    // Uses the one-at-a-time path: a child is spawned, then linked to its root before the next is
    // spawned. Returns the roots, from which hierarchy_walk reaches the children.
    std::vector<engine::Entity> roots;
    roots.reserve(kRoots);
    for (std::int64_t r = 0; r < kRoots; ++r) {
        const engine::Entity root = world.spawn(Position{});
        for (std::int64_t c = 0; c < kChildrenPerRoot; ++c) {
            world.add_child(root, world.spawn(Position{static_cast<float>(c), 0.0f, 0.0f}));
        }
        roots.push_back(root);
    }
    return roots;
}

// Times `body(world)` on a new world each iteration; making and dropping the world is not timed.
template <class F>
void time_in_new_worlds(benchmark::State& state, F&& body) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        body(*world);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

void hierarchy_create(benchmark::State& state) {
    time_in_new_worlds(
        state, [](engine::World& world) { benchmark::DoNotOptimize(build_hierarchy(world)); });
    state.counters["ns_per_entity"] = per_unit(kHierarchyEntities);
}
BENCHMARK(hierarchy_create)->Unit(benchmark::kMillisecond);

// The same hierarchy, each root's children spawned first and then linked in one call.
void hierarchy_create_bulk(benchmark::State& state) {
    // Allocated once outside the timed body and reused. Each root overwrites all 199 slots before
    // linking, so no entity of an earlier root or world is left in the list.
    std::vector<engine::Entity> children(kChildrenPerRoot);
    time_in_new_worlds(state, [&children](engine::World& world) {
        for (std::int64_t r = 0; r < kRoots; ++r) {
            const engine::Entity root = world.spawn(Position{});
            for (std::int64_t c = 0; c < kChildrenPerRoot; ++c) {
                children[static_cast<std::size_t>(c)] =
                    world.spawn(Position{static_cast<float>(c), 0.0f, 0.0f});
            }
            world.add_children(root, children);
        }
    });
    state.counters["ns_per_entity"] = per_unit(kHierarchyEntities);
}
BENCHMARK(hierarchy_create_bulk)->Unit(benchmark::kMillisecond);

// From each root to its children's values.
void hierarchy_walk(benchmark::State& state) {
    engine::World world;
    const auto roots = build_hierarchy(world);
    for (auto _ : state) {
        float sum = 0.0f;
        for (engine::Entity root : roots) {
            for (engine::Entity child : world.children_of(root)) {
                // Relies on build_hierarchy having given each child a Position; the result is used
                // without a check.
                sum += world.get<Position>(child)->x;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_entity"] = per_unit(kHierarchyEntities);
}
BENCHMARK(hierarchy_walk)->Unit(benchmark::kMillisecond);

// ---- budgets ----

// Shows every run as the console does and keeps each benchmark's counters for the budgets.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    // Called by the library with finished runs, whose rate counters are already converted to their
    // final values.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and stddev. Those
            // are skipped, as are failed runs, so that they do not distort the median computed
            // here.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            for (const auto& [name, counter] : run.counters) {
                // The function name carries no suffix such as "/iterations:1", so keys look like
                // "memory_per_entity.peak_bytes_per_entity". Repetitions add further values under
                // the same key.
                samples_[run.run_name.function_name + "." + name].push_back(counter.value);
            }
        }
    }

    // The median of a counter over the repetitions, or a negative value when it did not run.
    double median(const std::string& key) const {
        auto it = samples_.find(key);
        if (it == samples_.end() || it->second.empty()) {
            return -1.0;
        }
        // Sorts a copy, as the method is const. For 1, 2, 10, 4 the sorted middle pair is 2 and 4,
        // giving 3.
        std::vector<double> values = it->second;
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
    }

    // A negative value is median's sign for "did not run", so no line is printed. A value equal to
    // the budget counts as within.
    void print_budget(const char* what, double value, double budget) const {
        if (value < 0.0) {
            return;
        }
        std::printf("%-58s %8.3f  budget %6.2f  %s\n", what, value, budget,
                    value <= budget ? "within" : "OVER");
    }
    // Divides two medians, so their common unit cancels out: 1.2 ns over 8 ns is 0.15, within a
    // budget of 0.2. Nothing is printed if either benchmark was filtered out, and a base of zero
    // is never divided by.
    void print_ratio(const char* what, const std::string& key, const std::string& base_key,
                     double budget) const {
        const double value = median(key);
        const double base = median(base_key);
        if (value >= 0.0 && base > 0.0) {
            print_budget(what, value / base, budget);
        }
    }

  private:
    std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

// Takes the place of the library's stock main, because the budgets need a custom reporter that
// outlives the runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The keys must match the benchmark function and counter names exactly. After a rename on one
    // side alone, median finds nothing and the line silently disappears.
    reporter.print_ratio("tag query per match / iterate two components per entity",
                         "iterate_sparse_tag.ns_per_match", "iterate_two_components.ns_per_entity",
                         0.2);
    reporter.print_ratio("hierarchy creation / spawn with two components, per entity",
                         "hierarchy_create.ns_per_entity", "spawn_two_components.ns_per_entity",
                         1.0);
    reporter.print_ratio("bulk hierarchy creation / spawn with two components, per entity",
                         "hierarchy_create_bulk.ns_per_entity",
                         "spawn_two_components.ns_per_entity", 1.0);
    // The two components hold 24 bytes of data, so a budget of 64 leaves 40 bytes per entity for
    // everything else the world allocates.
    reporter.print_budget("heap bytes per entity, two 12-byte components, retained",
                          reporter.median("memory_per_entity.retained_bytes_per_entity"), 64.0);
    reporter.print_budget("heap bytes per entity, two 12-byte components, peak",
                          reporter.median("memory_per_entity.peak_bytes_per_entity"), 64.0);
    // Budgets are reported, not enforced: the exit status is 0 even when a line says OVER.
    benchmark::Shutdown();
    return 0;
}
