// Button interaction through the ECS: what a system in Update sees change, frame by frame, as
// the pointer hovers, presses, holds and leaves.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ui_app.hpp"

namespace engine {
namespace {

using test::screen_root;

// Interaction changes seen by a system in Update during the last frame.
struct InteractionLog {
    std::vector<std::pair<Entity, Interaction>> changes;
};
void record_interactions(Query<Entity, Interaction, Changed<Interaction>> changed,
                         ResMut<InteractionLog> log) {
    auto& out = log.write().changes;
    out.clear();
    for (auto [e, state] : changed) {
        out.emplace_back(e, state);
    }
}

using Changes = std::vector<std::pair<Entity, Interaction>>;

class UiInteractionEcsTest : public test::UiAppTest {
  protected:
    UiInteractionEcsTest() {
        app_.init_resource<InteractionLog>();
        app_.add_systems(Update, record_interactions);
        // Two buttons centred in the column: x 540..740, y 279..344 and 376..441.
        root_ = spawn_node(screen_root());
        play_ = spawn_button("Play", root_);
        quit_ = spawn_button("Quit", root_);
    }
    const Changes& changes() { return world().resource<InteractionLog>().changes; }
    Interaction state(Entity e) { return *world().get<Interaction>(e); }

    static constexpr glm::vec2 kOnPlay{600.0f, 300.0f};
    static constexpr glm::vec2 kOnQuit{600.0f, 400.0f};
    static constexpr glm::vec2 kBetween{600.0f, 360.0f};

    Entity root_, play_, quit_;
};

TEST_F(UiInteractionEcsTest, NewButtonsChangeOnceWithNone) {
    frame(std::nullopt);
    EXPECT_EQ(changes(), (Changes{{play_, Interaction::None}, {quit_, Interaction::None}}));
    frame(std::nullopt);
    EXPECT_TRUE(changes().empty());

    // A button spawned later, under a still cursor, also counts once.
    frame(kBetween);
    const Entity later = spawn_button("Later", root_);
    frame(kBetween);
    EXPECT_EQ(changes(), (Changes{{later, Interaction::None}}));
    frame(kBetween);
    frame(kBetween);
    EXPECT_TRUE(changes().empty());
}

TEST_F(UiInteractionEcsTest, HoverPressHoldReleaseAndLeave) {
    frame(std::nullopt);
    struct Step {
        const char* what;
        std::optional<glm::vec2> cursor;
        bool press = false;
        bool release = false;
        Changes expected;
    };
    const Step steps[] = {
        {"cursor onto Play", kOnPlay, false, false, {{play_, Interaction::Hovered}}},
        {"resting on Play", kOnPlay, false, false, {}},
        {"press", kOnPlay, true, false, {{play_, Interaction::Pressed}}},
        {"hold", kOnPlay, false, false, {}},
        {"hold while dragging off", kBetween, false, false, {}},
        {"release off the button", kBetween, false, true, {{play_, Interaction::None}}},
        {"back onto Play", kOnPlay, false, false, {{play_, Interaction::Hovered}}},
        // A click shorter than a frame still presses, for that frame.
        {"press and release in one frame", kOnPlay, true, true, {{play_, Interaction::Pressed}}},
        {"after the click", kOnPlay, false, false, {{play_, Interaction::Hovered}}},
        {"leave", kBetween, false, false, {{play_, Interaction::None}}},
        {"out of the window", std::nullopt, false, false, {}},
    };
    for (const Step& step : steps) {
        frame(step.cursor, step.press, step.release);
        EXPECT_EQ(changes(), step.expected) << step.what;
    }
    EXPECT_EQ(state(play_), Interaction::None);
    EXPECT_EQ(state(quit_), Interaction::None);
}

TEST_F(UiInteractionEcsTest, TwoButtonsChangeInTheSameFrame) {
    frame(std::nullopt);
    frame(kOnPlay);
    EXPECT_EQ(state(play_), Interaction::Hovered);
    frame(kOnQuit);
    EXPECT_EQ(changes(), (Changes{{play_, Interaction::None}, {quit_, Interaction::Hovered}}));
    frame(kOnQuit, true);
    EXPECT_EQ(changes(), (Changes{{quit_, Interaction::Pressed}}));
}

TEST_F(UiInteractionEcsTest, APressThatStartsElsewhereNeverPresses) {
    frame(std::nullopt);
    frame(kBetween, true);
    frame(kOnPlay);
    EXPECT_EQ(changes(), (Changes{{play_, Interaction::Hovered}}));
    frame(kOnPlay, false, true);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(state(play_), Interaction::Hovered);
}

TEST_F(UiInteractionEcsTest, HiddenButtonsAndButtonsUnderOthersTakeNoPointer) {
    // A button drawn over Play (a later root) takes the cursor from it.
    Node over = test::button_node();
    over.position_type = PositionType::Absolute;
    over.left = px(540.0f);
    over.top = px(279.0f);
    const Entity cover = spawn_button("Over", std::nullopt, over);
    frame(std::nullopt);
    frame(kOnPlay);
    EXPECT_EQ(state(cover), Interaction::Hovered);
    EXPECT_EQ(state(play_), Interaction::None);

    // Hidden, it lets the cursor through.
    world().insert(cover, Visibility::Hidden);
    frame(kOnPlay);  // layout sees the change after this frame's focus
    frame(kOnPlay);
    EXPECT_EQ(state(cover), Interaction::None);
    EXPECT_EQ(state(play_), Interaction::Hovered);

    // A hidden parent hides its button too.
    world().insert(root_, Visibility::Hidden);
    frame(kOnPlay);
    frame(kOnPlay);
    EXPECT_EQ(state(play_), Interaction::None);
}

// Input updated in PreUpdate before the focus set is seen in the same frame, even when its
// system was added after the interface plugin.
TEST_F(UiInteractionEcsTest, InputOrderedBeforeFocusCountsInTheSameFrame) {
    frame(std::nullopt);
    app_.add_systems(PreUpdate, SystemConfigs([](ResMut<WindowInfo> window) {
                                    window.write().cursor_position = kOnPlay;
                                }).before(UiSystems::Focus));
    app_.update();
    EXPECT_EQ(changes(), (Changes{{play_, Interaction::Hovered}}));
}

}  // namespace
}  // namespace engine
