// Interface layout cost: a full pass over 500 static text nodes with cached measurements, and the
// cost of one changed text (measure and shape) plus the relayout of its small panel.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/ui/font.hpp"
#include "engine/ui/layout.hpp"

#include "tests/engine/ui/node_shapes.hpp"

namespace {

using namespace engine;

constexpr glm::vec2 kWindow{1280.0f, 720.0f};

struct Scene {
    Font font = Font::load_default();
    LayoutTree tree;
    std::vector<Text> texts;
    std::vector<CachedTextLayout> caches;
    LayoutSolver solver;
    std::vector<ComputedNode> out;

    TextMeasure measure() {
        return [this](std::uint32_t id, float max_width) {
            return caches[id].measure(font, texts[id], max_width);
        };
    }

    std::uint32_t add_text(std::uint32_t parent, std::string value) {
        texts.push_back({std::move(value), 16.0f});
        caches.emplace_back();
        return tree.add(Node{}, parent, ContentSize::text(std::uint32_t(texts.size() - 1)));
    }
};

// A full-window column of 49 rows, each a row of 9 texts: 1 + 1 + 49 * 10 = 492 nodes, plus a
// stats-like corner panel of 1 + 5 texts + 2 spare nodes: 500 nodes, 446 of them texts.
void build(Scene& s) {
    Node root = test::screen_root();
    root.row_gap = px(2.0f);
    const auto r = s.tree.add(root, kNoLayoutNode);
    Node grid;
    grid.flex_direction = FlexDirection::Column;
    const auto g = s.tree.add(grid, r);
    Node row;
    row.column_gap = px(6.0f);
    row.padding = UiRect::all(px(1.0f));
    for (int y = 0; y < 49; ++y) {
        const auto rw = s.tree.add(row, g);
        for (int x = 0; x < 9; ++x) {
            s.add_text(rw, "Cell " + std::to_string(y) + ":" + std::to_string(x));
        }
    }
    const Node panel = test::corner_panel();
    const auto p = s.tree.add(panel, kNoLayoutNode);
    for (const char* line :
         {"Floor: 1", "Highest Floor: 1", "Score: 0", "Floor Timer", "Total Timer"}) {
        s.add_text(p, line);
    }
    s.tree.add(Node{}, p);
    s.tree.add(Node{}, p);
    s.tree.link();
}

void BM_LayoutStatic500(benchmark::State& state) {
    Scene s;
    build(s);
    const TextMeasure measure = s.measure();
    s.solver.layout(s.tree, kWindow, measure, s.out);  // warm the measure caches
    for (auto _ : state) {
        s.solver.layout(s.tree, kWindow, measure, s.out);
        benchmark::DoNotOptimize(s.out.data());
    }
    state.counters["nodes"] = double(s.tree.nodes.size());
    state.counters["nodes/s"] = benchmark::Counter(double(s.tree.nodes.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LayoutStatic500);

// A timer line changes every frame: measure and shape it (glyphs already in the atlas).
void BM_ShapeOneChangedText(benchmark::State& state) {
    Font font = Font::load_default();
    Text text{"Total Timer: 00:00.000", 24.0f};
    font.layout(text);
    int frame = 0;
    for (auto _ : state) {
        text.value = "Total Timer: 01:" + std::to_string(10 + frame % 50) + ".5" +
                     std::to_string(10 + frame % 90);
        ++frame;
        benchmark::DoNotOptimize(font.measure(text));
        TextLayout laid = font.layout(text);
        benchmark::DoNotOptimize(laid.glyphs.data());
    }
}
BENCHMARK(BM_ShapeOneChangedText);

// The same change followed by the relayout of only the panel that holds the line.
void BM_RelayoutPanelAfterTextChange(benchmark::State& state) {
    Scene s;
    build(s);
    const TextMeasure measure = s.measure();
    s.solver.layout(s.tree, kWindow, measure, s.out);
    const std::uint32_t panel = s.tree.roots.back();
    const std::size_t line = s.texts.size() - 1;
    int frame = 0;
    for (auto _ : state) {
        s.texts[line].value = "Total Timer: 01:" + std::to_string(10 + frame % 50) + ".5" +
                              std::to_string(10 + frame % 90);
        ++frame;
        s.solver.layout_root(s.tree, panel, kWindow, measure, s.out);
        benchmark::DoNotOptimize(s.out.data());
    }
}
BENCHMARK(BM_RelayoutPanelAfterTextChange);

}  // namespace
