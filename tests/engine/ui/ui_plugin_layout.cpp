// Interface layout through the ECS: screens, offsets, corner panels, wrapping, images, removals,
// visibility, and change marks only where boxes really changed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "engine/ui/font.hpp"

#include "ui_app.hpp"

namespace engine {
namespace {

using test::screen_root;
using test::sized;

// Entities whose ComputedNode was written since the probe last ran (in Last, after layout).
struct ComputedChanges {
    // Holds the writes of one frame only, because the recorder replaces the list on each run.
    std::vector<Entity> entities;
};
// Clearing comes first, so a frame without writes leaves an empty list instead of the previous
// frame's entities. The tests rely on this when they take an empty list to mean that layout wrote
// nothing.
void record_computed_changes(Query<Entity, Changed<ComputedNode>> changed,
                             ResMut<ComputedChanges> log) {
    auto& out = log.write().entities;
    out.clear();
    for (const Entity e : changed) {
        out.push_back(e);
    }
}

class UiLayoutEcsTest : public test::UiAppTest {
  protected:
    // The tests call this before their first update. The resource is created ahead of the system
    // that takes it as ResMut, and since Last runs after layout, the list covers the boxes written
    // in the same update.
    void watch_computed_changes() {
        app_.init_resource<ComputedChanges>();
        app_.add_systems(Last, record_computed_changes);
    }
    // The reference points into the world's resource, which the next update refills, so compare it
    // before updating again.
    const std::vector<Entity>& computed_changes() {
        return world().resource<ComputedChanges>().entities;
    }
    // Expected text sizes are measured with this font instead of being written as numbers. That
    // works only while the app lays out its text with the same default font.
    Font font_ = Font::load_default();
};

// The title screen's shape: a header (inside a wrapper with a bottom offset, when given one)
// and two buttons in the screen column.
struct TitleScreen {
    // wrapper is filled in only when spawn_title gets a lift; without one it keeps its initial
    // value and names no spawned node.
    Entity root, wrapper, header, play, quit;
};

// Spawn order is the order in the column: the header (or its wrapper), then Play, then Quit. The
// buttons are attached to the root in either case, so the lift can reach them only if layout
// wrongly lets an offset push siblings.
TitleScreen spawn_title(test::UiAppTest& t, std::optional<float> lift) {
    TitleScreen s{};
    s.root = t.spawn_node(screen_root());
    std::optional<Entity> header_parent = s.root;
    if (lift) {
        Node lifted;
        // position_type keeps its default, so the wrapper stays in the column's flow and bottom
        // shifts it upwards from there.
        lifted.bottom = px(*lift);
        s.wrapper = t.spawn_node(lifted, s.root);
        header_parent = s.wrapper;
    }
    s.header = t.spawn_node(sized(500.0f, 65.0f), header_parent);
    s.play = t.spawn_button("Play", s.root);
    s.quit = t.spawn_button("Quit", s.root);
    return s;
}

TEST_F(UiLayoutEcsTest, ScreenColumnCentresHeaderAndButtonsWithTheirGap) {
    const TitleScreen s = spawn_title(*this, std::nullopt);
    app_.update();

    // Three rows of 65 px with two 32 px gaps: 259 px, centred in 720.
    EXPECT_EQ(position(s.root), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(size(s.root), glm::vec2(1280.0f, 720.0f));
    // (1280 - 500) / 2 = 390 across, and (720 - 259) / 2 = 230.5 down.
    EXPECT_EQ(position(s.header), glm::vec2(390.0f, 230.5f));
    // The next row starts one row and one gap lower: 230.5 + 65 + 32 = 327.5, and 327.5 + 97 =
    // 424.5 for Quit. The 200 px buttons are centred at (1280 - 200) / 2 = 540.
    EXPECT_EQ(position(s.play), glm::vec2(540.0f, 327.5f));
    EXPECT_EQ(position(s.quit), glm::vec2(540.0f, 424.5f));
    EXPECT_EQ(size(s.quit), glm::vec2(200.0f, 65.0f));
    EXPECT_EQ(box(s.play).border, (Edges{4.0f, 4.0f, 4.0f, 4.0f}));

    // The label sits centred in the button.
    const Entity label = world().children_of(s.play).front();
    // The size 40 has to match the one spawn_button gives its label, or the measured box differs
    // from the laid out one.
    const glm::vec2 text = font_.measure(Text{"Play", 40.0f});
    EXPECT_EQ(size(label), text);
    EXPECT_FLOAT_EQ(position(label).x, 540.0f + (200.0f - text.x) * 0.5f);
    EXPECT_FLOAT_EQ(position(label).y, 327.5f + (65.0f - text.y) * 0.5f);
}

TEST_F(UiLayoutEcsTest, RelativeBottomOffsetLiftsOnlyItsNode) {
    const TitleScreen s = spawn_title(*this, 70.0f);
    app_.update();

    // 70 px above the place it has in the flow: 230.5 - 70 = 160.5.
    EXPECT_EQ(position(s.wrapper), glm::vec2(390.0f, 160.5f));
    EXPECT_EQ(size(s.wrapper), glm::vec2(500.0f, 65.0f));
    // Positions are in window coordinates, so the header, alone in its wrapper, reports the
    // wrapper's corner and not (0, 0).
    EXPECT_EQ(position(s.header), glm::vec2(390.0f, 160.5f));
    // The same values as without a lift, since the offset is applied after the column has given
    // each row its place.
    EXPECT_EQ(position(s.play), glm::vec2(540.0f, 327.5f));
    EXPECT_EQ(position(s.quit), glm::vec2(540.0f, 424.5f));
}

TEST_F(UiLayoutEcsTest, CornerPanelHugsTheTopRightWithEndAlignedLines) {
    const Entity root = spawn_node(test::corner_panel());
    const std::vector<std::string> lines{"Floor: 1", "Highest Floor: 1", "Score: 0", "Floor Timer",
                                         "Total Timer"};
    std::vector<Entity> texts;
    float widest = 0.0f;
    for (const std::string& line : lines) {
        texts.push_back(spawn_text(line, 24.0f, root));
        // The panel has no width of its own to check against; its widest line decides it, so that
        // maximum is collected here.
        widest = std::max(widest, font_.measure(Text{line, 24.0f}).x);
    }
    app_.update();

    const float line_height = font_.measure(Text{"Score: 0", 24.0f}).y;
    // The right edge is 1280 - 10 = 1270. It is checked as position plus size because the left
    // edge depends on the text.
    EXPECT_FLOAT_EQ(position(root).x + size(root).x, 1270.0f);
    EXPECT_FLOAT_EQ(position(root).y, 10.0f);
    EXPECT_FLOAT_EQ(size(root).x, widest);
    // Five lines have four gaps of 8 px between them and none at the ends.
    EXPECT_FLOAT_EQ(size(root).y, 5.0f * line_height + 4.0f * 8.0f);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // Each line ends at the panel's right edge whatever its own length, which is what aligning
        // to the end means here.
        EXPECT_FLOAT_EQ(position(texts[i]).x + size(texts[i]).x, 1270.0f);
        EXPECT_FLOAT_EQ(position(texts[i]).y, 10.0f + float(i) * (line_height + 8.0f));
        // The lines keep their measured width; stretching them to the panel would also put their
        // right edge at 1270, so the check above can't tell the two apart.
        EXPECT_FLOAT_EQ(size(texts[i]).x, font_.measure(Text{lines[i], 24.0f}).x);
    }

    // A longer line widens the panel to the left; the corner stays put.
    world().get_mut<Text>(texts[2])->write().value = "Score: 1234567";
    app_.update();
    const float longer = font_.measure(Text{"Score: 1234567", 24.0f}).x;
    // The maximum covers both outcomes: the new score may or may not be wider than the line that
    // set the width before.
    EXPECT_FLOAT_EQ(size(root).x, std::max(widest, longer));
    EXPECT_FLOAT_EQ(position(texts[2]).x, 1270.0f - longer);
    EXPECT_FLOAT_EQ(position(root).x + size(root).x, 1270.0f);
}

TEST_F(UiLayoutEcsTest, TextWrapsAtWordBoundariesWithinItsNode) {
    const float word = font_.measure(Text{"word", 24.0f}).x;
    const float two_words = font_.measure(Text{"word word", 24.0f}).x;
    const float line = font_.measure(Text{"word", 24.0f}).y;
    Node column;
    // One pixel of slack lets two words fit but not a third, so five words break into lines of 2,
    // 2 and 1.
    column.width = px(two_words + 1.0f);
    column.flex_direction = FlexDirection::Column;
    const Entity root = spawn_node(column);
    const Entity wrapped = spawn_text("word word word word word", 24.0f, root);
    // A word wider than the node stays whole on its own line.
    const Entity long_word = spawn_text("wordwordwordwordwordword", 24.0f, root);
    app_.update();

    // Checks the premise of the width above: the measured pair includes the space between the
    // words.
    EXPECT_GT(two_words, 2.0f * word);
    EXPECT_FLOAT_EQ(size(wrapped).y, 3.0f * line);
    EXPECT_FLOAT_EQ(size(long_word).y, line);
    // The column starts at y = 0 and has no gap, so the long word begins right below the three
    // wrapped lines.
    EXPECT_FLOAT_EQ(position(long_word).y, 3.0f * line);
}

TEST_F(UiLayoutEcsTest, ImagesTakeTheirPixelSizeOnceLoaded) {
    Assets<Image> images;
    Image picture;
    picture.width = 30;
    picture.height = 20;
    // Four bytes for each pixel, 30 * 20 * 4 = 2400 in all.
    picture.rgba8.assign(30 * 20 * 4, 255);
    const Handle<Image> handle = images.add(picture);
    images.remove(handle.id());  // allocated, not loaded yet
    app_.insert_resource(std::move(images));

    Node corner;
    corner.position_type = PositionType::Absolute;
    corner.right = px(20.0f);
    corner.bottom = px(20.0f);
    const Entity hint = world().spawn(ImageNode{handle}, corner, Visibility::Hidden);
    Node half;
    // Only the width is given, so the height has to come from the picture's proportions.
    half.width = px(60.0f);
    const Entity scaled = world().spawn(ImageNode{handle}, half);
    app_.update();
    // Without pixels there is no size to take, so the box is empty but still computed.
    EXPECT_EQ(size(hint), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(world().get<InheritedVisibility>(hint)->visible, false);

    // Inserting under the old id makes the handles already stored in both nodes resolve, so
    // neither node is touched itself.
    world().resource<Assets<Image>>().insert(handle.id(), picture);
    app_.update();
    // The node is hidden and is still measured: visibility affects drawing, not layout.
    EXPECT_EQ(size(hint), glm::vec2(30.0f, 20.0f));
    // right and bottom count from the window's far edges to the node's own, giving (1230, 680) for
    // the 30 by 20 picture.
    EXPECT_EQ(position(hint), glm::vec2(1280.0f - 20.0f - 30.0f, 720.0f - 20.0f - 20.0f));
    // The height scales with the width: 20 * 60 / 30 = 40.
    EXPECT_EQ(size(scaled), glm::vec2(60.0f, 40.0f)) << "a given width keeps the aspect ratio";
}

TEST_F(UiLayoutEcsTest, DespawningANodeLaysOutItsSiblingsAgain) {
    watch_computed_changes();
    Node column;
    column.flex_direction = FlexDirection::Column;
    const Entity root = spawn_node(column);
    const Entity first = spawn_node(sized(100.0f, 50.0f), root);
    const Entity middle = spawn_node(sized(100.0f, 50.0f), root);
    // Gives the middle node a child, so the recursive despawn has to take a laid out text away
    // along with its parent.
    spawn_text("inside", 24.0f, middle);
    const Entity last = spawn_node(sized(100.0f, 50.0f), root);
    app_.update();
    EXPECT_EQ(position(last), glm::vec2(0.0f, 100.0f));

    world().despawn_recursive(middle);
    app_.update();
    // The last node moves up from 100 to 50 and the root shrinks from 150 to 100 px high, while
    // the first keeps its box and so must be missing from the list below.
    EXPECT_EQ(position(last), glm::vec2(0.0f, 50.0f));
    EXPECT_EQ(size(root), glm::vec2(100.0f, 100.0f));
    // The comparison depends on order as well: the root has to come before its child.
    EXPECT_EQ(computed_changes(), (std::vector<Entity>{root, last}))
        << "only boxes that moved or resized are written";
    EXPECT_TRUE(world().is_alive(first));
}

TEST_F(UiLayoutEcsTest, FramesWithoutChangesWriteNoBoxes) {
    watch_computed_changes();
    const Entity root = spawn_node(screen_root());
    spawn_button("Play", root);
    const Entity label = spawn_text("Loading...", 24.0f, root);
    app_.update();
    // The first layout writes the new boxes, which also proves that the probe is recording before
    // its silence is taken as a result.
    EXPECT_FALSE(computed_changes().empty());
    app_.update();
    EXPECT_TRUE(computed_changes().empty());

    // Rewriting a text with the same content, or a colour change, moves nothing.
    world().get_mut<Text>(label)->write().color = Color::black();
    app_.update();
    EXPECT_TRUE(computed_changes().empty());

    // A window resize lays everything out again.
    world().resource<WindowInfo>().logical_size = {800.0f, 600.0f};
    app_.update();
    EXPECT_EQ(size(root), glm::vec2(800.0f, 600.0f));
    EXPECT_FALSE(computed_changes().empty());
}

TEST_F(UiLayoutEcsTest, HeadlessAppsLayOutInADefaultWindow) {
    // Removed before the first update of this test, so its layout has no window to ask and falls
    // back to 1280 by 720.
    world().remove_resource<WindowInfo>();
    const Entity root = spawn_node(screen_root());
    app_.update();
    EXPECT_EQ(size(root), glm::vec2(1280.0f, 720.0f));
}

TEST_F(UiLayoutEcsTest, HiddenNodesHideTheirInheritingChildren) {
    const Entity root = spawn_node(screen_root());
    const Entity panel = spawn_node(sized(100.0f, 100.0f), root);
    const Entity inheriting = spawn_node(sized(10.0f, 10.0f), panel);
    // Spawned with its own Visibility and attached afterwards, so that it states Visible
    // explicitly while its sibling has only the inherited setting.
    const Entity forced = world().spawn(sized(10.0f, 10.0f), Visibility::Visible);
    world().add_child(panel, forced);
    app_.update();
    // Reads the computed result, not the Visibility setting, so it is up to date only after an
    // update.
    auto shown = [&](Entity e) { return world().get<InheritedVisibility>(e)->visible; };
    EXPECT_TRUE(shown(inheriting));

    world().insert(panel, Visibility::Hidden);
    app_.update();
    EXPECT_FALSE(shown(panel));
    EXPECT_FALSE(shown(inheriting));
    // An explicit Visible wins over a hidden parent.
    EXPECT_TRUE(shown(forced));
    EXPECT_TRUE(shown(root));

    // Back to following the root, which is visible, and the child follows in turn.
    world().insert(panel, Visibility::Inherited);
    app_.update();
    EXPECT_TRUE(shown(inheriting));
}

TEST_F(UiLayoutEcsTest, ReparentingAndReorderingChildrenMovesThem) {
    Node row;
    const Entity root = spawn_node(row);
    const Entity a = spawn_node(sized(10.0f, 10.0f), root);
    const Entity b = spawn_node(sized(20.0f, 10.0f), root);
    app_.update();
    // A default node lays its children in a row, so b starts where a's 10 px end.
    EXPECT_EQ(position(b).x, 10.0f);

    world().add_child(root, a);  // moves a to the end
    app_.update();
    // With b first, a starts after b's 20 px.
    EXPECT_EQ(position(b).x, 0.0f);
    EXPECT_EQ(position(a).x, 20.0f);

    // Taken out of the tree, a node becomes a root of its own at the window's corner.
    world().remove_parent(b);
    app_.update();
    // Alone in the row now, a closes up to the start.
    EXPECT_EQ(position(a).x, 0.0f);
    EXPECT_EQ(position(b), glm::vec2(0.0f, 0.0f));
}

}  // namespace
}  // namespace engine
