// Flexbox layout: screen columns, offsets, absolute panels, percentages, flex sizing, text wrap.
#include "engine/ui/layout.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/font.hpp"

#include "node_shapes.hpp"

namespace engine {
namespace {

// Builds small node trees, solves them against a window of this size and compares the resulting
// boxes with positions worked out by hand. TreeBuilder joins the parts: adding a node returns its
// index, layout links the tree and runs the solver, and the same index then picks the node's box
// from the output. Texts are measured with the default font, so expectations about them are
// computed from that font instead of being fixed numbers. The last two tests go below the
// builder's layout call, to the solving of a single root and to the linking of children.
constexpr glm::vec2 kWindow{1280.0f, 720.0f};

// Builds a tree from nested descriptions and keeps texts for the measure callback.
class TreeBuilder {
  public:
    std::uint32_t add(const Node& style, std::uint32_t parent = kNoLayoutNode,
                      ContentSize content = {}) {
        return tree_.add(style, parent, content);
    }
    // The content holds only an index into texts_, so the text is stored first and its id is the
    // last position. Ids count texts, not nodes: the first text has id 0 whatever its node index
    // is.
    std::uint32_t add_text(const Node& style, std::uint32_t parent, Text text) {
        texts_.push_back(std::move(text));
        return add(style, parent, ContentSize::text(std::uint32_t(texts_.size() - 1)));
    }

    // Lays out with the real default font measuring the texts.
    std::vector<ComputedNode> layout(glm::vec2 window = kWindow) {
        // Linking again on each call picks up nodes added since the last one; the solver needs the
        // roots and child ranges it builds.
        tree_.link();
        std::vector<ComputedNode> out;
        solver_.layout(tree_, window, measure(), out);
        return out;
    }

    TextMeasure measure() {
        // Captures the builder itself, so the callback must not outlive it. Texts are looked up by
        // id at the time of the call, so growth of texts_ between calls does no harm.
        return [this](std::uint32_t id, float max_width) {
            return font_.measure(texts_[id], max_width);
        };
    }
    Font& font() { return font_; }
    const Text& text(std::uint32_t id) const { return texts_[id]; }
    LayoutTree& tree() { return tree_; }
    LayoutSolver& solver() { return solver_; }

  private:
    std::vector<Text> texts_;
    LayoutTree tree_;
    LayoutSolver solver_;
    Font font_ = Font::load_default();
};

using test::button_node;
using test::screen_root;
using test::sized;

void expect_box(const ComputedNode& box, glm::vec2 position, glm::vec2 size) {
    EXPECT_FLOAT_EQ(box.position.x, position.x);
    EXPECT_FLOAT_EQ(box.position.y, position.y);
    EXPECT_FLOAT_EQ(box.size.x, size.x);
    EXPECT_FLOAT_EQ(box.size.y, size.y);
}

TEST(UiLayout, CentredColumnWithGapPlacesHeaderAndButtons) {
    TreeBuilder b;
    const auto root = b.add(screen_root());
    const auto header = b.add(sized(500.0f, 65.0f), root);
    const auto play = b.add(button_node(), root);
    const auto quit = b.add(button_node(), root);
    const auto out = b.layout();

    // 65 + 32 + 65 + 32 + 65 = 259 high, centred in 720: starts at 230.5.
    expect_box(out[root], {0.0f, 0.0f}, kWindow);
    // Centred across the column: (1280 - 500) / 2 = 390, and (1280 - 200) / 2 = 540 for the
    // buttons. Each top is the previous one plus 65 + 32, so 230.5 leads to 327.5 and 424.5.
    expect_box(out[header], {390.0f, 230.5f}, {500.0f, 65.0f});
    expect_box(out[play], {540.0f, 327.5f}, {200.0f, 65.0f});
    expect_box(out[quit], {540.0f, 424.5f}, {200.0f, 65.0f});
    EXPECT_FLOAT_EQ(out[play].border.left, 4.0f);
    // The content box excludes the border on both sides: 200 - 2 * 4 = 192.
    EXPECT_FLOAT_EQ(out[play].content_size().x, 192.0f);
}

TEST(UiLayout, RelativeBottomOffsetLiftsOnlyThatNode) {
    TreeBuilder b;
    const auto root = b.add(screen_root());
    Node lifted;
    // The wrapper has no size and takes 500 x 65 from the header. Its place in the column would
    // start at 230.5; the offset moves it up to 160.5 with its child, while the buttons stay where
    // the unshifted wrapper leaves them.
    lifted.bottom = px(70.0f);
    const auto wrapper = b.add(lifted, root);
    const auto header = b.add(sized(500.0f, 65.0f), wrapper);
    const auto play = b.add(button_node(), root);
    const auto quit = b.add(button_node(), root);
    const auto out = b.layout();

    expect_box(out[wrapper], {390.0f, 160.5f}, {500.0f, 65.0f});
    expect_box(out[header], {390.0f, 160.5f}, {500.0f, 65.0f});
    expect_box(out[play], {540.0f, 327.5f}, {200.0f, 65.0f});
    expect_box(out[quit], {540.0f, 424.5f}, {200.0f, 65.0f});
}

TEST(UiLayout, ButtonTextIsCentredInsideTheBorder) {
    TreeBuilder b;
    const auto root = b.add(screen_root());
    const auto play = b.add(button_node(), root);
    const auto label = b.add_text(Node{}, play, Text{"Play", 40.0f});
    const auto out = b.layout();

    const glm::vec2 text = b.font().measure(b.text(0));
    // An empty measurement would let the centring check below pass without any text to centre.
    ASSERT_GT(text.x, 0.0f);
    expect_box(out[label],
               {540.0f + 4.0f + (192.0f - text.x) * 0.5f, 327.5f + 4.0f + (57.0f - text.y) * 0.5f},
               text);
}

TEST(UiLayout, AbsolutePanelWithEndAlignedLinesHugsTheTopRightCorner) {
    TreeBuilder b;
    const auto root = b.add(test::corner_panel());
    const std::vector<std::string> lines{"Floor: 1", "Highest Floor: 1", "Score: 0",
                                         "Floor Timer: 00.016", "Total Timer: 00.016"};
    std::vector<std::uint32_t> ids;
    for (const std::string& line : lines) {
        ids.push_back(b.add_text(Node{}, root, Text{line, 24.0f}));
    }
    const auto out = b.layout();

    float widest = 0.0f;
    float line_height = 0.0f;
    for (std::uint32_t i = 0; i < lines.size(); ++i) {
        const glm::vec2 size = b.font().measure(b.text(i));
        widest = std::max(widest, size.x);
        // Every line uses size 24, so the height kept from the last one stands for all five.
        line_height = size.y;
    }
    // The right edge sits at 1280 - 10 = 1270 and the panel is as wide as its widest line. Five
    // lines have four gaps of 8 between them.
    expect_box(out[root], {1270.0f - widest, 10.0f}, {widest, 5.0f * line_height + 4.0f * 8.0f});
    for (std::uint32_t i = 0; i < ids.size(); ++i) {
        const ComputedNode& line = out[ids[i]];
        EXPECT_FLOAT_EQ(line.position.x + line.size.x, 1270.0f) << lines[i];
        EXPECT_FLOAT_EQ(line.position.y, 10.0f + float(i) * (line_height + 8.0f)) << lines[i];
    }
}

TEST(UiLayout, AbsoluteImagesTakeTheirPixelSizeFromTheBottomRight) {
    TreeBuilder b;
    Node hint;
    hint.position_type = PositionType::Absolute;
    hint.right = px(20.0f);
    hint.bottom = px(20.0f);
    const auto movement = b.add(hint, kNoLayoutNode, ContentSize::image({128.0f, 96.0f}));
    // The same style is reused with a larger offset; the first image must still be placed by its
    // own 20.
    hint.bottom = px(168.0f);
    const auto interaction = b.add(hint, kNoLayoutNode, ContentSize::image({64.0f, 64.0f}));
    const auto out = b.layout();

    // Far edge minus offset minus image size: 1280 - 20 - 128 = 1132 and 720 - 20 - 96 = 604. The
    // second image gives 1280 - 20 - 64 = 1196 and 720 - 168 - 64 = 488.
    expect_box(out[movement], {1132.0f, 604.0f}, {128.0f, 96.0f});
    expect_box(out[interaction], {1196.0f, 488.0f}, {64.0f, 64.0f});
}

TEST(UiLayout, PercentSizesFollowTheParentContentBox) {
    TreeBuilder b;
    const auto root = b.add(screen_root());
    Node seventy;
    seventy.width = percent(70.0f);
    const auto image = b.add(seventy, root, ContentSize::image({400.0f, 200.0f}));
    Node padded = sized(400.0f, 100.0f);
    padded.padding = UiRect::all(px(20.0f));
    const auto box = b.add(padded, root);
    Node half;
    half.width = percent(50.0f);
    half.height = percent(25.0f);
    const auto inner = b.add(half, box);
    auto out = b.layout();

    // 70 % of 1280, height from the image's aspect ratio.
    EXPECT_FLOAT_EQ(out[image].size.x, 896.0f);
    EXPECT_FLOAT_EQ(out[image].size.y, 448.0f);
    EXPECT_FLOAT_EQ(out[image].position.x, 192.0f);
    // Padding of 20 on each side leaves a 360 x 60 content box in the 400 x 100 parent, so 50 % is
    // 180 and 25 % is 15.
    EXPECT_FLOAT_EQ(out[inner].size.x, 180.0f);
    EXPECT_FLOAT_EQ(out[inner].size.y, 15.0f);
    EXPECT_FLOAT_EQ(out[inner].position.x, out[box].position.x + 20.0f);

    // Solves the same tree again for a smaller window: percentages must be taken anew, 70 % of 640
    // being 448.
    out = b.layout({640.0f, 480.0f});
    EXPECT_FLOAT_EQ(out[root].size.x, 640.0f);
    EXPECT_FLOAT_EQ(out[image].size.x, 448.0f);
}

TEST(UiLayout, LabelTextWrapsAtWordBoundariesWithinItsWidth) {
    TreeBuilder b;
    const auto root = b.add(screen_root());
    Node label;
    label.width = px(500.0f);
    const Text text{"The quick brown fox jumps over the lazy dog while the tower keeps growing",
                    24.0f};
    const auto id = b.add_text(label, root, text);
    const auto out = b.layout();

    // Lays the text out a second time at the width the solver gave the node, so the node's height
    // can be compared with an actual line count. At least two lines are required, or nothing would
    // have wrapped.
    const TextLayout laid = b.font().layout(text, out[id].content_size().x);
    const float line_height = b.font().line_metrics(24.0f).line_height;
    EXPECT_GE(laid.line_count, 2u);
    EXPECT_LE(laid.size.x, 500.0f);
    EXPECT_FLOAT_EQ(out[id].size.x, 500.0f);
    EXPECT_FLOAT_EQ(out[id].size.y, float(laid.line_count) * line_height);
    for (const GlyphQuad& glyph : laid.glyphs) {
        EXPECT_LE(glyph.position.x + glyph.size.x, 500.0f);
    }
}

TEST(UiLayout, FlexGrowAndShrinkShareTheFreeSpace) {
    struct Case {
        const char* name;
        float basis_a, basis_b, grow_a, grow_b, shrink_a, shrink_b;
        float expect_a, expect_b;
    };
    // The row is 1000 wide. With bases 100 and 300, the free 600 is split evenly into 400 and 600;
    // with two bases of 600, the excess 200 is taken evenly, leaving 500 each. With shrink 0 both
    // keep 600 and run past the row's end.
    const Case cases[] = {
        {"grow 1:3 from zero", 0.0f, 0.0f, 1.0f, 3.0f, 1.0f, 1.0f, 250.0f, 750.0f},
        {"grow adds to basis", 100.0f, 300.0f, 1.0f, 1.0f, 1.0f, 1.0f, 400.0f, 600.0f},
        {"shrink by basis", 600.0f, 600.0f, 0.0f, 0.0f, 1.0f, 1.0f, 500.0f, 500.0f},
        {"no shrink overflows", 600.0f, 600.0f, 0.0f, 0.0f, 0.0f, 0.0f, 600.0f, 600.0f},
        {"no grow keeps basis", 100.0f, 200.0f, 0.0f, 0.0f, 1.0f, 1.0f, 100.0f, 200.0f},
    };
    for (const Case& c : cases) {
        TreeBuilder b;
        const auto row = b.add(sized(1000.0f, 50.0f));
        Node a = sized(c.basis_a, 10.0f);
        a.flex_grow = c.grow_a;
        a.flex_shrink = c.shrink_a;
        Node bb = sized(c.basis_b, 10.0f);
        bb.flex_grow = c.grow_b;
        bb.flex_shrink = c.shrink_b;
        const auto ia = b.add(a, row);
        const auto ib = b.add(bb, row);
        const auto out = b.layout();
        EXPECT_FLOAT_EQ(out[ia].size.x, c.expect_a) << c.name;
        EXPECT_FLOAT_EQ(out[ib].size.x, c.expect_b) << c.name;
        // The second box starts where the first ends, which also holds when the two overflow.
        EXPECT_FLOAT_EQ(out[ib].position.x, c.expect_a) << c.name;
    }
}

TEST(UiLayout, JustifyAndAlignAlongARow) {
    struct Case {
        JustifyContent justify;
        AlignItems align;
        float first_x, second_x, first_y, first_h;
    };
    // Row 400 x 100 holding two 100 x 20 boxes (the second without a height).
    const Case cases[] = {
        {JustifyContent::Default, AlignItems::Default, 0.0f, 100.0f, 0.0f, 100.0f},
        {JustifyContent::End, AlignItems::End, 200.0f, 300.0f, 80.0f, 20.0f},
        {JustifyContent::Center, AlignItems::Center, 100.0f, 200.0f, 40.0f, 20.0f},
        {JustifyContent::SpaceBetween, AlignItems::Start, 0.0f, 300.0f, 0.0f, 20.0f},
        {JustifyContent::SpaceEvenly, AlignItems::Stretch, 200.0f / 3.0f,
         200.0f / 3.0f * 2.0f + 100.0f, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        TreeBuilder b;
        Node row = sized(400.0f, 100.0f);
        row.justify_content = c.justify;
        row.align_items = c.align;
        const auto parent = b.add(row);
        Node first;
        first.width = px(100.0f);
        const auto a = b.add(first, parent);
        Node second;
        second.width = px(100.0f);
        // This child gives its box the height of 20. The box sets none itself, which is what lets
        // the stretching rows make it 100 high.
        const auto inner = b.add(sized(10.0f, 20.0f), a);
        const auto bb = b.add(second, parent);
        b.add(sized(10.0f, 20.0f), bb);
        const auto out = b.layout();
        // A tolerance is used because the SpaceEvenly positions are thirds of 200.
        EXPECT_NEAR(out[a].position.x, c.first_x, 1e-3f) << int(c.justify);
        EXPECT_NEAR(out[bb].position.x, c.second_x, 1e-3f) << int(c.justify);
        EXPECT_NEAR(out[a].position.y, c.first_y, 1e-3f) << int(c.align);
        EXPECT_NEAR(out[a].size.y, c.first_h, 1e-3f) << int(c.align);
        EXPECT_FLOAT_EQ(out[inner].position.y, out[a].position.y);
    }
}

TEST(UiLayout, MarginsPaddingAndMinMaxShapeTheBoxes) {
    TreeBuilder b;
    Node column;
    column.flex_direction = FlexDirection::Column;
    column.padding = UiRect{px(5.0f), px(5.0f), px(10.0f), px(10.0f)};
    column.border = UiRect::all(px(2.0f));
    const auto parent = b.add(column);
    Node child = sized(100.0f, 30.0f);
    // The sides run left, right, top, bottom, so this child takes 3 more in width and 4 + 6 more
    // in height than its own box.
    child.margin = UiRect{px(3.0f), px(0.0f), px(4.0f), px(6.0f)};
    child.max_width = px(80.0f);
    const auto a = b.add(child, parent);
    Node small = sized(10.0f, 10.0f);
    small.min_width = px(50.0f);
    const auto c = b.add(small, parent);
    const auto out = b.layout();

    // Auto-sized column: widest outer child (80 + 3) and stacked heights (4 + 30 + 6 + 10).
    expect_box(out[parent], {0.0f, 0.0f}, {83.0f + 14.0f, 50.0f + 24.0f});
    // Border, padding and margin add up to the child's offset, and max_width cuts its width from
    // 100 to 80. The next child starts below the full outer height of 4 + 30 + 6 = 40 and is
    // widened from 10 to its minimum of 50.
    expect_box(out[a], {2.0f + 5.0f + 3.0f, 2.0f + 10.0f + 4.0f}, {80.0f, 30.0f});
    expect_box(out[c], {7.0f, 2.0f + 10.0f + 40.0f}, {50.0f, 10.0f});
}

TEST(UiLayout, DisplayNoneRemovesTheSubtreeFromTheFlow) {
    TreeBuilder b;
    Node column;
    column.flex_direction = FlexDirection::Column;
    const auto parent = b.add(column);
    Node hidden = sized(50.0f, 40.0f);
    hidden.display = Display::None;
    const auto gone = b.add(hidden, parent);
    const auto gone_child = b.add(sized(10.0f, 10.0f), gone);
    const auto kept = b.add(sized(20.0f, 20.0f), parent);
    const auto out = b.layout();

    // Hidden nodes keep their entries in the output, with zero size, so indices stay valid. The
    // parent shrinks to the remaining 20 x 20 child, and that child moves to the top.
    EXPECT_EQ(out[gone].size, glm::vec2(0.0f));
    EXPECT_EQ(out[gone_child].size, glm::vec2(0.0f));
    expect_box(out[kept], {0.0f, 0.0f}, {20.0f, 20.0f});
    expect_box(out[parent], {0.0f, 0.0f}, {20.0f, 20.0f});
}

TEST(UiLayout, LayingOutOneRootLeavesTheOthersAlone) {
    TreeBuilder b;
    const auto first = b.add(screen_root());
    const auto first_child = b.add(sized(100.0f, 100.0f), first);
    const auto second = b.add(sized(300.0f, 200.0f));
    auto out = b.layout();
    ASSERT_FLOAT_EQ(out[first_child].position.x, 590.0f);

    LayoutTree& tree = b.tree();
    tree.nodes[second].style.width = px(10.0f);
    // Changes a node under the other root too. Its box must keep the old width of 100 below, which
    // shows that only the requested root was solved again.
    tree.nodes[first_child].style.width = px(300.0f);
    // Only styles changed, so the links from the earlier layout still hold. The output must be the
    // one already filled, since the boxes of the other root are kept in it.
    b.solver().layout_root(tree, second, kWindow, b.measure(), out);
    EXPECT_FLOAT_EQ(out[second].size.x, 10.0f);
    EXPECT_FLOAT_EQ(out[first_child].size.x, 100.0f);
}

TEST(UiLayout, LinkBuildsChildRangesInInsertionOrder) {
    LayoutTree tree;
    const auto a = tree.add(Node{});
    const auto b = tree.add(Node{});
    const auto a1 = tree.add(Node{}, a);
    const auto b1 = tree.add(Node{}, b);
    // Added after a child of b, so the children of a are not neighbours in insertion order and
    // linking has to gather them into one range.
    const auto a2 = tree.add(Node{}, a);
    tree.link();
    EXPECT_EQ(tree.roots, (std::vector<std::uint32_t>{a, b}));
    const auto ac = tree.children_of(a);
    EXPECT_EQ(std::vector<std::uint32_t>(ac.begin(), ac.end()),
              (std::vector<std::uint32_t>{a1, a2}));
    const auto bc = tree.children_of(b);
    EXPECT_EQ(std::vector<std::uint32_t>(bc.begin(), bc.end()), (std::vector<std::uint32_t>{b1}));
    EXPECT_TRUE(tree.children_of(a1).empty());
}

}  // namespace
}  // namespace engine
