// Whole frames through the render plugin: 300,000 static entities of 2 meshes and 4 materials
// on the offscreen driver (llvmpipe without a GPU), and the same scene with all of it hidden,
// which leaves the ECS side (propagation checks, the draw list, the clear and the swap); then
// a tower of floors with and without culling.
#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "engine/visibility/culling.hpp"
#include "engine/window/window_plugin.hpp"

namespace {

// Even, so the offset of kSide / 2 used below centres the grid on the origin: x and z both run
// from -274 to 273 in steps of one.
constexpr int kSide = 548;  // 548 * 548 = 300,304 instances on a grid

// An app holding the whole grid under one root entity, so a benchmark can hide the lot by changing
// the root's Visibility alone. The constructor also runs the first frame, which keeps start-up
// work out of the timed loops.
struct Scene {
    engine::App app;
    engine::Entity root;

    Scene() {
        // The final 0 keeps a driver that is already set in the environment. This has to happen
        // before the plugins are added and a window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowPlugin window;
        // With vsync on, the swap could wait for the display, and the benchmark would measure the
        // refresh rate instead of the frame.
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
        // The materials differ only in red: 0, 0.25, 0.5 and 0.75.
        for (int m = 0; m < 4; ++m) {
            engine::StandardMaterial material;
            material.base_color = engine::Color::srgb(0.25f * static_cast<float>(m), 0.5f, 0.5f);
            material_handles[m] = materials.add(material);
        }
        world.spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 400.0f, 400.0f)
                                            .looking_at(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}));
        // The root carries an explicit Visibility because BM_FrameAllHidden fetches that component
        // and changes it.
        root = world.spawn(engine::Transform::identity(), engine::Visibility::Inherited);
        for (int x = 0; x < kSide; ++x) {
            for (int z = 0; z < kSide; ++z) {
                // The running number picks the pair: n = 5 takes mesh 1 and material 5 / 2 = 2.
                // The eight pairs repeat every eight instances, so neighbours in spawn order
                // differ in mesh, material or both.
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

    // The figures are those of the last frame rendered, so this belongs after the timed loop.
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
    // Only the root is changed; the children follow through visibility propagation. The update
    // below absorbs that one-off pass, so the loop times frames in which nothing changes any more.
    scene.app.world().get_mut<engine::Visibility>(scene.root)->set(engine::Visibility::Hidden);
    scene.app.update();
    for (auto _ : state) {
        scene.app.update();
    }
    scene.report(state);
}
BENCHMARK(BM_FrameAllHidden)->Unit(benchmark::kMillisecond);

// ---- A tower of floors ---------------------------------------------------------------------
// Floors shaped like the game's: a root per floor with a hexagon tile per cell of a hexagon of
// radius 3 + floor number and walls under the tiles, 200 units apart, the highest at y = 0,
// seen from the game's camera. Only a few floors reach into the view, and the highest covers
// most of those below it.

constexpr float kHexSize = 12.0f;
constexpr float kSpacing = 200.0f;

// The tower and its app. The entity count kept beside it covers roots, tiles and walls, but not
// the camera.
struct Tower {
    engine::App app;
    std::size_t entities = 0;

    explicit Tower(int floors, engine::Culling culling) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowPlugin window;
        window.primary_window.vsync = false;
        window.primary_window.visible = false;
        window.primary_window.resolution.width = 1280.0f;
        window.primary_window.resolution.height = 720.0f;
        app.add_plugins(window, engine::TransformPlugin{}, engine::RenderPlugin{});
        engine::World& world = app.world();
        // Inserted before the first update, so the culling choice holds from the first frame on.
        world.insert_resource(culling);
        auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
        auto& materials = world.resource<engine::Assets<engine::StandardMaterial>>();
        // A quarter turn about x (sine and cosine of 45 degrees), which brings the z axis of the
        // built meshes onto the vertical.
        const glm::quat upright = engine::quat_from_xyzw(0.70710677f, 0.0f, 0.0f, 0.70710677f);
        const auto hex =
            meshes.add(engine::extrusion_regular_polygon(kHexSize, 6, 4.0f).rotated_by(upright));
        const auto bar =
            meshes.add(engine::extrusion_rectangle(2.0f, 2.0f, 13.6f).rotated_by(upright));
        engine::StandardMaterial tile_material;
        tile_material.emissive = engine::LinearRgba::rgb(10.0f, 10.0f, 10.0f);
        const auto tile = materials.add(tile_material);
        engine::StandardMaterial wall_material;
        wall_material.base_color = engine::Color::black();
        wall_material.unlit = true;
        const auto wall = materials.add(wall_material);

        engine::Transform eye = engine::Transform::from_xyz(200.0f, 200.0f, 0.0f);
        // A quarter turn about y combined with a pitch of 45 degrees down. From (200, 200, 0) the
        // view direction is (-0.707, -0.707, 0), straight at the origin, where the highest floor
        // is centred.
        eye.rotation = engine::quat_from_xyzw(-0.27059805f, 0.6532815f, 0.27059805f, 0.6532815f);
        world.spawn(engine::Camera3d{}, eye);

        // The square root of 3 times the hexagon size, about 20.78, is the distance between
        // neighbouring centres. Rows lie 1.5 * 12 = 18 apart, so the cell at q = 0, r = 1 sits at
        // (10.39, 18), again 20.78 from the centre.
        const float width = kHexSize * 1.7320508f;
        for (int f = 1; f <= floors; ++f) {
            const int radius = 3 + f;
            // With 10 floors, floor 10 is at y = 0 and floor 1 at -200 * 9 = -1800.
            const engine::Entity root = world.spawn(
                engine::Transform::from_xyz(0.0f, -kSpacing * static_cast<float>(floors - f), 0.0f),
                engine::Visibility::Visible);
            ++entities;
            for (int q = -radius; q <= radius; ++q) {
                // These bounds keep q + r within the radius as well, which cuts the square of
                // coordinates down to a hexagon. For radius 4 and q = 4, r runs from -4 to 0, five
                // cells; the whole floor has 61.
                for (int r = std::max(-radius, -q - radius); r <= std::min(radius, -q + radius);
                     ++r) {
                    const float x = width * (static_cast<float>(q) + 0.5f * static_cast<float>(r));
                    const float z = 1.5f * kHexSize * static_cast<float>(r);
                    const engine::Entity cell =
                        world.spawn(engine::Mesh3d{hex}, engine::MeshMaterial3d{tile},
                                    engine::Transform::from_xyz(x, 0.0f, z));
                    world.add_child(root, cell);
                    // Two or three walls a tile, as a perfect maze leaves them.
                    for (int w = 0; w < 2 + ((q + r) & 1); ++w) {
                        // Steps of 120 degrees, so the walls of a tile stand at 0, 120 and, when q
                        // + r is odd, 240 degrees.
                        const float angle = 1.0471976f * static_cast<float>(w * 2);
                        const engine::Entity bar_entity =
                            world.spawn(engine::Mesh3d{bar}, engine::MeshMaterial3d{wall},
                                        engine::Transform::from_xyz(10.0f * std::cos(angle), 4.0f,
                                                                    10.0f * std::sin(angle)));
                        world.add_child(cell, bar_entity);
                    }
                    // The tile plus its walls: 1 + 2 when q + r is even, 1 + 3 when it is odd. It
                    // must change together with the wall loop above.
                    entities += 3 + static_cast<std::size_t>((q + r) & 1);
                }
            }
        }
        // Both frames run before timing starts, so first-frame work such as creating GPU resources
        // stays out of the idle figures.
        app.update();
        app.update();
    }

    engine::Renderer& renderer() {
        return app.world().resource<engine::RenderContext>().renderer();
    }
};

// Idle frames of the tower: the frame's CPU time up to the swap, then the time the GPU still
// needs (glFinish), apart.
void BM_TowerIdle(benchmark::State& state) {
    const bool culled = state.range(1) != 0;
    Tower tower(static_cast<int>(state.range(0)),
                culled ? engine::Culling{} : engine::Culling::none());
    double cpu = 0.0;
    double gpu = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tower.app.update();
        const auto drawn = std::chrono::steady_clock::now();
        // Waiting here also stops unfinished GPU work from spilling into the CPU time of the next
        // iteration.
        tower.renderer().finish();
        const auto finished = std::chrono::steady_clock::now();
        cpu += std::chrono::duration<double, std::milli>(drawn - start).count();
        gpu += std::chrono::duration<double, std::milli>(finished - drawn).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    const engine::RenderStats& stats = tower.renderer().stats();
    state.counters["entities"] = static_cast<double>(tower.entities);
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["uploaded_bytes"] = static_cast<double>(stats.uploaded_bytes);
    state.counters["gpu_instance_bytes"] = static_cast<double>(stats.instance_buffer_bytes);
    // The sums cover the whole loop, so dividing by the iteration count gives mean milliseconds
    // per frame.
    state.counters["frame_cpu_ms"] = cpu / iterations;
    state.counters["gl_finish_ms"] = gpu / iterations;
}
// Six runs: three heights, each without and with culling. Real time is used because waiting for
// the GPU need not show up as CPU time of this thread.
BENCHMARK(BM_TowerIdle)
    ->ArgsProduct({{10, 20, 40}, {0, 1}})
    ->ArgNames({"floors", "culling"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
