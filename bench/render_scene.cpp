// Whole frames through the render plugin: 300,000 static entities of 2 meshes and 4 materials
// on the offscreen driver (llvmpipe without a GPU), and the same scene with all of it hidden,
// which leaves the ECS side (propagation checks, the draw list, the clear and the swap).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_plugin.hpp"
#include "engine/transform/transform_plugin.hpp"
#include "engine/window/window_plugin.hpp"

namespace {

constexpr int kSide = 548;  // 548 * 548 = 300,304 instances on a grid

struct Scene {
    engine::App app;
    engine::Entity root;

    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowPlugin window;
        window.primary_window.vsync = false;
        window.primary_window.visible = false;
        app.add_plugins(window, engine::TransformPlugin{}, engine::RenderPlugin{});
        engine::World& world = app.world();
        auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
        auto& materials = world.resource<engine::Assets<engine::StandardMaterial>>();
        const engine::Handle<engine::Mesh> mesh_handles[2] = {
            meshes.add(engine::extrusion_rectangle(0.8f, 0.8f, 0.8f)),
            meshes.add(engine::extrusion_regular_polygon(0.5f, 6, 0.3f))};
        engine::Handle<engine::StandardMaterial> material_handles[4];
        for (int m = 0; m < 4; ++m) {
            engine::StandardMaterial material;
            material.base_color = engine::Color::srgb(0.25f * static_cast<float>(m), 0.5f, 0.5f);
            material_handles[m] = materials.add(material);
        }
        world.spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 400.0f, 400.0f)
                                            .looking_at(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}));
        root = world.spawn(engine::Transform::identity(), engine::Visibility::Inherited);
        for (int x = 0; x < kSide; ++x) {
            for (int z = 0; z < kSide; ++z) {
                const int n = x * kSide + z;
                const engine::Entity e =
                    world.spawn(engine::Mesh3d{mesh_handles[n % 2]},
                                engine::MeshMaterial3d{material_handles[(n / 2) % 4]},
                                engine::Transform::from_xyz(static_cast<float>(x - kSide / 2), 0.0f,
                                                            static_cast<float>(z - kSide / 2)));
                world.add_child(root, e);
            }
        }
        app.update();
    }

    void report(benchmark::State& state) {
        const auto& stats = app.world().resource<engine::RenderContext>().renderer().stats();
        state.counters["draw_calls"] = stats.draw_calls;
        state.counters["instances"] = static_cast<double>(stats.instances);
    }
};

void BM_FrameAllVisible(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.app.update();
    }
    scene.report(state);
}
BENCHMARK(BM_FrameAllVisible)->Unit(benchmark::kMillisecond);

void BM_FrameAllHidden(benchmark::State& state) {
    Scene scene;
    scene.app.world().get_mut<engine::Visibility>(scene.root)->set(engine::Visibility::Hidden);
    scene.app.update();
    for (auto _ : state) {
        scene.app.update();
    }
    scene.report(state);
}
BENCHMARK(BM_FrameAllHidden)->Unit(benchmark::kMillisecond);

}  // namespace
