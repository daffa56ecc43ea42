// Frame time of 300,000 visible instances of 2 meshes and 4 materials, and the draws they take.
//
// Run with a display or with SDL_VIDEODRIVER=offscreen (Mesa llvmpipe without a GPU).
#include <algorithm>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/render/mesh_builders.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/retained_instances.hpp"
#include "engine/window/window.hpp"

namespace {

constexpr int instance_count = 300'000;

engine::StandardMaterial emissive(float r, float g, float b) {
    engine::StandardMaterial material;
    material.emissive = engine::LinearRgba::rgb(r, g, b);
    return material;
}

// A 600 x 500 grid of small tiles and bars filling the view of a camera above it.
void fill(engine::DrawList& list) {
    for (int i = 0; i < instance_count; ++i) {
        const float x = static_cast<float>(i % 600) - 300.0f;
        const float z = static_cast<float>(i / 600) - 250.0f;
        const auto mesh = static_cast<engine::RenderAssetId>(i % 2);
        const auto material = static_cast<engine::RenderAssetId>((i / 2) % 4);
        list.add(mesh, material, engine::Transform::from_xyz(x, 0.0f, z).compute_matrix());
    }
}

// A hidden window with a current context and a renderer holding the benchmark's meshes and
// materials, seen from a camera above the grid.
struct Stage {
    engine::Window window{settings()};
    engine::Renderer renderer;
    engine::View3d view;
    glm::uvec2 size{0u, 0u};

    static engine::WindowSettings settings() {
        engine::WindowSettings s;
        s.title = "render_instances";
        s.visible = false;
        s.vsync = false;
        return s;
    }

    Stage() {
        const glm::quat upright = engine::quat_from_xyzw(0.70710677f, 0.0f, 0.0f, 0.70710677f);
        renderer.upload_mesh(0, 1,
                             engine::extrusion_regular_polygon(0.45f, 6, 0.5f).rotated_by(upright));
        renderer.upload_mesh(1, 1,
                             engine::extrusion_rectangle(0.1f, 0.1f, 0.8f).rotated_by(upright));
        renderer.upload_material(0, 1, emissive(10.0f, 10.0f, 10.0f));
        renderer.upload_material(1, 1, emissive(0.0f, 0.0f, 0.0f));
        renderer.upload_material(2, 1, emissive(0.02f, 0.14f, 0.23f));
        renderer.upload_material(3, 1, emissive(0.46f, 0.12f, 0.19f));
        view.camera = engine::GlobalTransform::from(
            engine::Transform::from_xyz(0.0f, 700.0f, 1.0f).looking_at(glm::vec3(0.0f), {0, 1, 0}));
        size = window.drawable_size();
    }

    // The immediate list draws one batch per (mesh, material) pair; retained batches are split
    // further by subtree and cell of space.
    void report(benchmark::State& state, std::uint32_t max_draw_calls) {
        const engine::RenderStats stats = renderer.stats();
        state.counters["draw_calls"] = stats.draw_calls;
        state.counters["instances"] = static_cast<double>(stats.instances);
        state.counters["uploaded_bytes"] = static_cast<double>(stats.uploaded_bytes);
        state.counters["gpu_instance_bytes"] = static_cast<double>(stats.instance_buffer_bytes);
        if (stats.draw_calls > max_draw_calls) {
            state.SkipWithError("more draw calls than batches");
        }
    }
};

void BM_RenderInstances(benchmark::State& state) {
    Stage stage;
    engine::DrawList list;
    for (auto _ : state) {
        // The list is rebuilt every frame, as the scene extraction once did.
        list.clear();
        fill(list);
        stage.renderer.begin_frame(stage.size, engine::Color::srgb(0.98f, 0.96f, 0.93f));
        stage.renderer.draw_3d(stage.view, list);
        stage.renderer.end_frame();
        stage.window.swap();
    }
    stage.report(state, 8);
}

BENCHMARK(BM_RenderInstances)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same instances kept from frame to frame: a still frame uploads nothing, and the argument
// is how many instances move each frame.
void BM_RenderRetained(benchmark::State& state) {
    Stage stage;
    engine::RetainedInstances scene;
    auto place = [&](int i, float lift) {
        const float x = static_cast<float>(i % 600) - 300.0f;
        const float z = static_cast<float>(i / 600) - 250.0f;
        scene.place(static_cast<std::uint32_t>(i), static_cast<engine::RenderAssetId>(i % 2),
                    static_cast<engine::RenderAssetId>((i / 2) % 4), 1,
                    engine::Transform::from_xyz(x, lift, z).compute_matrix());
    };
    for (int i = 0; i < instance_count; ++i) {
        place(i, 0.0f);
    }
    const auto moving = static_cast<int>(state.range(0));
    float lift = 0.0f;
    for (auto _ : state) {
        lift = lift == 0.0f ? 0.01f : 0.0f;
        for (int i = 0; i < moving; ++i) {
            place(i * (instance_count / std::max(moving, 1)), lift);
        }
        scene.finish([&](engine::RenderAssetId mesh) { return stage.renderer.mesh_bounds(mesh); });
        stage.renderer.begin_frame(stage.size, engine::Color::srgb(0.98f, 0.96f, 0.93f));
        stage.renderer.draw_3d(stage.view, scene, engine::Culling{});
        stage.renderer.end_frame();
        stage.window.swap();
    }
    // 8 pairs over the 4 x 2 cells the grid spans.
    stage.report(state, 64);
}

BENCHMARK(BM_RenderRetained)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// Building the draw list alone: the CPU side of batching.
void BM_FillDrawList(benchmark::State& state) {
    engine::DrawList list;
    for (auto _ : state) {
        list.clear();
        fill(list);
        benchmark::DoNotOptimize(list.batches().data());
    }
}

BENCHMARK(BM_FillDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
