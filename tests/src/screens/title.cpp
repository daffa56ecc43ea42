// The title screen: its header lifted above the buttons, "Play" entering the game and "Quit"
// ending the application.
#include "src/screens/title.hpp"

#include <gtest/gtest.h>

#include "engine/ecs/name.hpp"
#include "engine/ui/node.hpp"

#include "screen_app.hpp"

namespace {

using screens_test::ScreenApp;
using spirewalk::screens::Screen;
using test_support::box;

// Each test starts its own ScreenApp on the title screen and uses that helper to click, press
// Escape and read the current screen. The layout test climbs from the header's text to the screen
// root, then compares computed boxes. The others check what an input leads to: another screen, an
// exit result or no change at all.
TEST(TitleScreen, TheHeaderStands70PxAboveItsPlaceAndTheButtonsKeepTheirs) {
    ScreenApp title(Screen::Title);
    engine::World& world = title.world();
    const engine::Entity play = title.button("Play");
    const engine::Entity quit = title.button("Quit");
    const auto header_text = test_support::find_text(world, "Spirewalk");
    ASSERT_TRUE(header_text);
    const engine::Entity header = *world.parent_of(*header_text);
    EXPECT_EQ(world.get<engine::Name>(header)->value, "Header");
    // The wrapper that lifts the header has no name, so it can only be reached as the header's
    // parent.
    const engine::Entity lifted = *world.parent_of(header);
    engine::Node offset;
    offset.bottom = engine::px(70.0f);
    EXPECT_EQ(*world.get<engine::Node>(lifted), offset);
    EXPECT_FALSE(world.has<engine::Name>(lifted));

    const engine::Entity root = *world.parent_of(lifted);
    EXPECT_EQ(world.children_of(root), (std::vector<engine::Entity>{lifted, play, quit}));
    EXPECT_EQ(world.get<engine::StateScoped<Screen>>(root)->state, Screen::Title);

    // Three 65 px rows 32 px apart, centred: 230.5, 327.5 and 424.5; the header 70 px higher.
    EXPECT_EQ(box(world, play).position, glm::vec2(540.0f, 327.5f));
    EXPECT_EQ(box(world, quit).position, glm::vec2(540.0f, 424.5f));
    // The header's own row would start at 230.5, and 230.5 - 70 = 160.5. Play stays at 230.5 + 65
    // + 32 = 327.5, so the lifted header still takes up its row.
    EXPECT_EQ(box(world, header).position, glm::vec2(390.0f, 160.5f));
}

TEST(TitleScreen, PlayEntersTheGameAndTakesTheTitleScreenAway) {
    ScreenApp title(Screen::Title);
    title.click("Play");
    EXPECT_EQ(title.screen(), Screen::Gameplay);
    EXPECT_EQ(title.roots(Screen::Title), 0u);
    EXPECT_FALSE(title.app.should_exit());
}

TEST(TitleScreen, QuitEndsTheApplicationWithSuccess) {
    ScreenApp title(Screen::Title);
    title.click("Quit");
    ASSERT_TRUE(title.app.should_exit());
    EXPECT_TRUE(title.app.should_exit()->is_success());
    EXPECT_EQ(title.screen(), Screen::Title);
    EXPECT_FALSE(title.requested());
}

TEST(TitleScreen, EscapeDoesNothingHere) {
    ScreenApp title(Screen::Title);
    title.press_escape();
    // One more frame, so that a screen change requested by the key would have been entered by now.
    title.app.update();
    EXPECT_EQ(title.screen(), Screen::Title);
    EXPECT_EQ(title.roots(Screen::Title), 1u);
}

}  // namespace
