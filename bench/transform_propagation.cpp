// Transform propagation over 300,000 static entities in a three-level hierarchy (12,000 roots,
// 4 children each, 5 grandchildren per child): a frame where nothing moved, one where every
// root moved, one where every root was rewritten with the value it had, and one where a single
// leaf moved.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/transform/global_transform.hpp"
#include "engine/transform/transform.hpp"
#include "engine/transform/transform_plugin.hpp"

namespace {

// Each benchmark builds its own scene, whose constructor spawns the whole hierarchy and runs one
// full frame, so that work falls outside the timed loop. The loops then dirty some transforms, or
// none, and run just the PostUpdate schedule. The entity total is the product of these constants:
// 12,000 * (1 + 4 + 4 * 5) = 300,000, of which 240,000 are leaves.
constexpr int kRoots = 12'000;
constexpr int kChildren = 4;
constexpr int kGrandchildren = 5;

struct Scene {
    engine::App app;
    std::vector<engine::Entity> roots;
    std::vector<engine::Entity> leaves;

    Scene() {
        app.add_plugins(engine::TransformPlugin{});
        engine::World& world = app.world();
        roots.reserve(kRoots);
        for (int r = 0; r < kRoots; ++r) {
            const engine::Entity root =
                world.spawn(engine::Transform::from_xyz(static_cast<float>(r), 0.0f, 0.0f));
            roots.push_back(root);
            for (int c = 0; c < kChildren; ++c) {
                const engine::Entity child =
                    world.spawn(engine::Transform::from_xyz(0.0f, static_cast<float>(c), 0.0f));
                world.add_child(root, child);
                for (int g = 0; g < kGrandchildren; ++g) {
                    const engine::Entity leaf =
                        world.spawn(engine::Transform::from_xyz(0.0f, 0.0f, static_cast<float>(g)));
                    world.add_child(child, leaf);
                    leaves.push_back(leaf);
                }
            }
        }
        // The first update finishes plugin set-up and runs Startup; without it the first timed
        // pass would also carry the first-time work for every new entity.
        app.update();
    }

    // Bypasses App::update, so the other schedules add nothing to the measured time.
    void propagate() { engine::run_schedule(app.world(), engine::PostUpdate); }
};

void BM_NothingChanged(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.propagate();
    }
    state.counters["entities"] = static_cast<double>(scene.app.world().entity_count());
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMillisecond);

void BM_AllRootsMoved(benchmark::State& state) {
    Scene scene;
    engine::World& world = scene.app.world();
    float step = 0.0f;
    for (auto _ : state) {
        // The 12,000 root writes stay off the clock, leaving propagation alone to be timed.
        state.PauseTiming();
        // Growing the step gives y a new value on each iteration (1, 2, 3...); a constant would
        // turn this into the rewritten-same case after the first pass.
        step += 1.0f;
        for (const engine::Entity root : scene.roots) {
            world.get_mut<engine::Transform>(root)->write().translation.y = step;
        }
        state.ResumeTiming();
        scene.propagate();
    }
    benchmark::DoNotOptimize(world.get<engine::GlobalTransform>(scene.leaves.back()));
}
BENCHMARK(BM_AllRootsMoved)->Unit(benchmark::kMillisecond);

void BM_AllRootsRewrittenSame(benchmark::State& state) {
    Scene scene;
    engine::World& world = scene.app.world();
    for (auto _ : state) {
        state.PauseTiming();
        for (const engine::Entity root : scene.roots) {
            // Takes write access but assigns nothing, so the root keeps its value.
            world.get_mut<engine::Transform>(root)->write();
        }
        state.ResumeTiming();
        scene.propagate();
    }
}
BENCHMARK(BM_AllRootsRewrittenSame)->Unit(benchmark::kMillisecond);

void BM_OneLeafMoved(benchmark::State& state) {
    Scene scene;
    engine::World& world = scene.app.world();
    float step = 0.0f;
    for (auto _ : state) {
        step += 1.0f;
        // Picks leaf 120,000, the first one under root 6,000 at 20 leaves per root. This single
        // write is timed along with the propagation.
        world.get_mut<engine::Transform>(scene.leaves[scene.leaves.size() / 2])
            ->write()
            .translation.x = step;
        scene.propagate();
    }
}
BENCHMARK(BM_OneLeafMoved)->Unit(benchmark::kMillisecond);

}  // namespace
