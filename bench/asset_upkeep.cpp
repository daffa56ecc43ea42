// The per-frame cost of the asset upkeep in an app, from the poll in `PreUpdate` to the
// publishing of asset events in `Last`: idle with many registered asset types, and with a
// number of assets written every frame (each write is recorded and published as an event).
#include <cstdint>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/assets/asset_plugin.hpp"
#include "engine/assets/init_asset.hpp"

namespace {

using engine::App;

template <int I>
struct Kind {
    std::uint64_t value = 0;
};

template <int... I>
void init_kinds(App& app, std::integer_sequence<int, I...>) {
    (engine::init_asset<Kind<I>>(app), ...);
}

// The asset plugin (with the engine's two asset types) and 16 more asset types.
void add_asset_types(App& app) {
    app.add_plugins(engine::AssetPlugin{});
    init_kinds(app, std::make_integer_sequence<int, 16>{});
}

void idle_frame(benchmark::State& state) {
    App app;
    add_asset_types(app);
    app.update();
    for (auto _ : state) {
        app.update();
    }
    state.counters["asset_types"] = 18;
}
BENCHMARK(idle_frame)->Unit(benchmark::kMicrosecond);

void frame_writing_assets(benchmark::State& state) {
    App app;
    add_asset_types(app);
    auto& store = app.world().resource<engine::Assets<Kind<0>>>();
    std::vector<engine::Handle<Kind<0>>> handles;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        handles.push_back(store.add(Kind<0>{}));
    }
    app.update();
    for (auto _ : state) {
        for (const auto& handle : handles) {
            ++store.get_mut(handle)->value;
        }
        app.update();
    }
    state.counters["writes"] = static_cast<double>(state.range(0));
}
BENCHMARK(frame_writing_assets)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
