// Memory over many frames on the offscreen driver, where no present ever completes a frame's
// work: a small lit scene drawn through the render plugin, frame after frame, and how far the
// resident size grew. Each frame's work must finish rather than queue up in the GL driver.
#include <cstdlib>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/render_plugin.hpp"
#include "engine/transform/transform_plugin.hpp"

#include "tests/common/hidden_window.hpp"

namespace {

long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

void offscreen_frames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::App app;
    app.add_plugins(test_support::hidden_window("offscreen frames", 1280.0f, 720.0f),
                    engine::TransformPlugin{}, engine::RenderPlugin{});
    engine::World& world = app.world();
    auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
    auto& materials = world.resource<engine::Assets<engine::StandardMaterial>>();
    const engine::Handle<engine::Mesh> mesh =
        meshes.add(engine::extrusion_regular_polygon(0.5f, 6, 0.3f));
    const engine::Handle<engine::StandardMaterial> material =
        materials.add(engine::StandardMaterial{});
    world.spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 30.0f, 30.0f)
                                        .looking_at(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}));
    for (int x = -10; x < 10; ++x) {
        for (int z = -10; z < 10; ++z) {
            world.spawn(
                engine::Mesh3d{mesh}, engine::MeshMaterial3d{material},
                engine::Transform::from_xyz(static_cast<float>(x), 0.0f, static_cast<float>(z)));
        }
    }
    // Warm up: the driver's first frames allocate what every frame then reuses.
    for (int frame = 0; frame < 30; ++frame) {
        app.update();
    }
    const long before = resident_kib();
    const auto frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int frame = 0; frame < frames; ++frame) {
            app.update();
        }
    }
    const long growth = resident_kib() - before;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["resident_growth_mib"] = static_cast<double>(growth) / 1024.0;
    state.counters["growth_kib_per_frame"] =
        static_cast<double>(growth) / static_cast<double>(frames * state.iterations());
}

}  // namespace

BENCHMARK(offscreen_frames)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);
