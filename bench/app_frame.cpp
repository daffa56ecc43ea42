// Cost of one frame (App::update) spent in the engine rather than in systems: 200 systems that
// do almost nothing, in five chained sets, with group and set run conditions.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"

namespace {

using namespace engine;

// Times App::update on an app with nothing added and on one filled by add_frame_systems, so the
// gap between the two figures is the cost of the registered systems. The filled app gets its
// resources, state and entities first, then the order and conditions of its sets, then its
// systems. Both benchmarks run one update before the timed loop, which keeps first-run work out of
// the figures. The filled one also uses that update to check, through Counter, that no group was
// skipped.
enum class Phase : std::uint8_t { Input, Logic, Physics, Effects, Present };
enum class Mode : std::uint8_t { Menu, Play };

struct Settings {
    float gravity = 9.8f;
};
// Written by count_frame alone, so after one update it tells how many of those systems ran.
struct Counter {
    std::uint64_t value = 0;
};
struct Position {
    float x = 0.0f;
    float y = 0.0f;
};

void noop() {}
void read_settings(Res<Settings> settings) {
    // Keeps the read from being optimized away, so the system really uses its parameter.
    benchmark::DoNotOptimize(settings->gravity);
}
void count_frame(ResMut<Counter> counter) {
    ++counter.write().value;
}
void scan_positions(Query<Entity, Position> positions) {
    for (auto [entity, position] : positions) {
        benchmark::DoNotOptimize(position.x);
    }
}
void queue_nothing(Commands commands) {
    benchmark::DoNotOptimize(&commands);
}

// Ten systems of mixed kinds.
SystemConfigs group_of_ten() {
    return systems(noop, read_settings, count_frame, scan_positions, queue_nothing, noop,
                   read_settings, count_frame, scan_positions, queue_nothing);
}

void add_frame_systems(App& app) {
    app.insert_resource(Settings{});
    app.init_resource<Counter>();
    // Both in_state(Mode::Play) conditions depend on this value; in Menu the Effects set and one
    // group per phase would be skipped.
    app.insert_state(Mode::Play);
    for (int i = 0; i < 16; ++i) {
        app.world().spawn(Position{static_cast<float>(i), 0.0f});
    }
    app.configure_sets(
        Update,
        sets(Phase::Input, Phase::Logic, Phase::Physics, Phase::Effects, Phase::Present).chain());
    app.configure_sets(Update, sets(Phase::Physics).run_if(resource_exists<Settings>()));
    app.configure_sets(Update, sets(Phase::Effects).run_if(in_state(Mode::Play)));
    for (Phase phase :
         {Phase::Input, Phase::Logic, Phase::Physics, Phase::Effects, Phase::Present}) {
        // Per set: two chained groups (one conditional), two unordered groups (one conditional).
        app.add_systems(Update, group_of_ten().chain().in_set(phase));
        app.add_systems(Update,
                        group_of_ten().chain().run_if(resource_exists<Settings>()).in_set(phase));
        app.add_systems(Update, group_of_ten().in_set(phase));
        app.add_systems(Update, group_of_ten()
                                    .run_if(in_state(Mode::Play) && resource_exists<Settings>())
                                    .in_set(phase));
    }
}

void frame_without_systems(benchmark::State& state) {
    App app;
    app.update();
    for (auto _ : state) {
        app.update();
    }
}
BENCHMARK(frame_without_systems)->Unit(benchmark::kMicrosecond);

void frame_with_200_systems(benchmark::State& state) {
    App app;
    add_frame_systems(app);
    app.update();
    // group_of_ten holds count_frame twice and each of the 5 phases gets 4 groups, so one update
    // must add 5 * 4 * 2 = 40. A lower value means a condition held something back, and the timing
    // would cover fewer than 200 systems.
    if (app.world().resource<Counter>().value != 40) {
        state.SkipWithError("not every counting system ran");
        return;
    }
    for (auto _ : state) {
        app.update();
    }
    state.counters["systems"] = 200;
}
BENCHMARK(frame_with_200_systems)->Unit(benchmark::kMicrosecond);

}  // namespace
