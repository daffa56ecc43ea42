// Interface frame cost through the app: 500 nodes with text (a full-window grid, two buttons and
// a corner panel) when nothing changed, with the pointer moving over a button, and when one
// text changes in the small panel or in the big grid.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse_button.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window_info.hpp"

#include "tests/engine/ui/node_shapes.hpp"

namespace {

using namespace engine;

struct Scene {
    App app;
    Entity grid_text;
    Entity panel_text;
    std::size_t nodes = 0;

    Entity spawn(World& w, std::optional<Entity> parent, auto... components) {
        const Entity e = w.spawn(components...);
        if (parent) {
            w.add_child(*parent, e);
        }
        ++nodes;
        return e;
    }
};

// Root column > grid of 47 rows of 9 texts + two buttons with labels; panel root with 5 lines:
// 1 + 1 + 47 * 10 + 4 + 1 + 5 = 482 nodes, plus 18 more texts in the panel's last row = 500.
void build(Scene& s) {
    s.app.add_plugins(UiPlugin{});
    s.app.insert_resource(WindowInfo{});
    World& w = s.app.world();
    Node root = test::screen_root();
    root.row_gap = px(2.0f);
    const Entity r = s.spawn(w, std::nullopt, root);
    Node column;
    column.flex_direction = FlexDirection::Column;
    const Entity grid = s.spawn(w, r, column);
    Node row;
    row.column_gap = px(6.0f);
    for (int y = 0; y < 47; ++y) {
        const Entity line = s.spawn(w, grid, row);
        for (int x = 0; x < 9; ++x) {
            const std::string value = "Cell " + std::to_string(y) + ":" + std::to_string(x);
            s.grid_text = s.spawn(w, line, Text{value, 14.0f});
        }
    }
    Node button = test::button_node();
    button.height = px(30.0f);
    for (const char* label : {"Play", "Quit"}) {
        const Entity b = s.spawn(w, r, Button{}, button);
        s.spawn(w, b, Text{label, 20.0f});
    }
    const Node panel = test::corner_panel();
    const Entity p = s.spawn(w, std::nullopt, panel);
    for (const char* line :
         {"Floor: 1", "Highest Floor: 1", "Score: 0", "Floor Timer", "Total Timer"}) {
        s.panel_text = s.spawn(w, p, Text{line, 24.0f});
    }
    const Entity extra = s.spawn(w, p, row);
    while (s.nodes < 500) {
        s.spawn(w, extra, Text{"x", 10.0f});
    }
    s.app.update();
    s.app.update();
}

void report(benchmark::State& state, const Scene& s) {
    state.counters["nodes"] = double(s.nodes);
}

// Nothing changes: the whole frame (every schedule), which bounds layout + interaction.
void BM_UiFrameStatic500(benchmark::State& state) {
    Scene s;
    build(s);
    for (auto _ : state) {
        s.app.update();
    }
    report(state, s);
}
BENCHMARK(BM_UiFrameStatic500);

// The cursor moves back and forth over a button: hit testing and one Interaction write a frame.
void BM_UiFramePointerOverButton(benchmark::State& state) {
    Scene s;
    build(s);
    auto& window = s.app.world().resource<WindowInfo>();
    int frame = 0;
    for (auto _ : state) {
        window.cursor_position = glm::vec2(0.0f, 0.0f);
        for (auto [box, interaction] : s.app.world().query<ComputedNode, Interaction>()) {
            if (frame % 2 == 0) {
                window.cursor_position = box.position + box.size * 0.5f;
            }
            break;
        }
        ++frame;
        s.app.update();
    }
    report(state, s);
}
BENCHMARK(BM_UiFramePointerOverButton);

// One timer line changes a frame: one text is measured again and only the panel is laid out.
void BM_UiFramePanelTextChanged(benchmark::State& state) {
    Scene s;
    build(s);
    int frame = 0;
    for (auto _ : state) {
        s.app.world().get_mut<Text>(s.panel_text)->write().value =
            "Total Timer: 01:" + std::to_string(10 + frame % 50) + "." +
            std::to_string(100 + frame % 900);
        ++frame;
        s.app.update();
    }
    report(state, s);
}
BENCHMARK(BM_UiFramePanelTextChanged);

// One text of the big grid changes a frame: one text is measured again and the grid's root (all
// but the panel) is laid out from cached measurements.
void BM_UiFrameGridTextChanged(benchmark::State& state) {
    Scene s;
    build(s);
    int frame = 0;
    for (auto _ : state) {
        s.app.world().get_mut<Text>(s.grid_text)->write().value =
            "Cell " + std::to_string(frame % 1000);
        ++frame;
        s.app.update();
    }
    report(state, s);
}
BENCHMARK(BM_UiFrameGridTextChanged);

// A new node comes and goes every frame: the forest is rebuilt and laid out, texts cached.
void BM_UiFrameNodeSpawnedAndDespawned(benchmark::State& state) {
    Scene s;
    build(s);
    World& w = s.app.world();
    for (auto _ : state) {
        const Entity e = w.spawn(Node{});
        s.app.update();
        w.despawn(e);
        s.app.update();
    }
    state.counters["frames"] = benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariant);
    report(state, s);
}
BENCHMARK(BM_UiFrameNodeSpawnedAndDespawned);

}  // namespace
