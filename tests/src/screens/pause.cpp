// The pause overlay: its veil, header and buttons, and the three ways out of it.
#include "src/screens/pause.hpp"

#include <gtest/gtest.h>

#include "engine/audio/playback.hpp"
#include "engine/ui/node.hpp"

#include "screen_app.hpp"
#include "src/audio.hpp"
#include "src/theme/palette/rose_pine.hpp"

namespace {

using screens_test::ScreenApp;
using spirewalk::screens::Screen;
using test_support::box;

TEST(PauseScreen, AHalfTransparentVeilWithTheHeader100PxUpAndTwoButtons) {
    ScreenApp pause(Screen::Pause);
    engine::World& world = pause.world();
    const engine::Entity resume = pause.button("Continue");
    const engine::Entity exit = pause.button("Exit");
    // Walks up from the text: its parent is the header, and the header's parent is the node that
    // lifts it.
    const engine::Entity header = *world.parent_of(*test_support::find_text(world, "Paused"));
    const engine::Entity lifted = *world.parent_of(header);
    // Only the bottom offset may differ from a default node, so the lift must not bring other
    // layout changes with it.
    engine::Node offset;
    offset.bottom = engine::px(100.0f);
    EXPECT_EQ(*world.get<engine::Node>(lifted), offset);

    const engine::Entity root = *world.parent_of(lifted);
    // The order counts as well as the members, since the children are laid out in this sequence.
    EXPECT_EQ(world.children_of(root), (std::vector<engine::Entity>{lifted, resume, exit}));
    EXPECT_EQ(world.get<engine::StateScoped<Screen>>(root)->state, Screen::Pause);
    const engine::Color veil = world.get<engine::BackgroundColor>(root)->color;
    EXPECT_EQ(veil, spirewalk::theme::palette::rose_pine::hex_color("#9893a5").with_alpha(0.5f));
    EXPECT_EQ(box(world, root).size, glm::vec2(1280.0f, 720.0f));

    // An x of 540 in a window 1280 wide fits a centred box of width 200 (540 + 200 + 540), and the
    // header's 390 fits one of width 500.
    EXPECT_EQ(box(world, resume).position, glm::vec2(540.0f, 327.5f));
    EXPECT_EQ(box(world, exit).position, glm::vec2(540.0f, 424.5f));
    EXPECT_EQ(box(world, header).position, glm::vec2(390.0f, 130.5f));
}

TEST(PauseScreen, ContinueAndEscapeBothResumeTheGame) {
    for (const bool with_escape : {false, true}) {
        SCOPED_TRACE(with_escape ? "Escape" : "Continue");
        ScreenApp pause(Screen::Pause);
        if (with_escape) {
            pause.press_escape();
            // press_escape runs a single frame, so the request is still pending and takes one more
            // update. click already runs enough frames for the change to happen.
            EXPECT_EQ(pause.requested(), Screen::Gameplay);
            pause.app.update();
        } else {
            pause.click("Continue");
        }
        EXPECT_EQ(pause.screen(), Screen::Gameplay);
        EXPECT_EQ(pause.roots(Screen::Pause), 0u);
    }
}

TEST(PauseScreen, ExitGoesToTheTitleScreenWhileThePressSoundPlaysOn) {
    ScreenApp pause(Screen::Pause);
    pause.click("Exit");
    EXPECT_EQ(pause.screen(), Screen::Title);
    EXPECT_EQ(pause.roots(Screen::Pause), 0u);
    EXPECT_EQ(pause.roots(Screen::Title), 1u);
    EXPECT_TRUE(test_support::find_button(pause.world(), "Play"));

    // Hovering has its own sound, so only players whose source is the press sound are counted. One
    // must remain although the pause screen's entities are gone.
    std::size_t press_sounds = 0;
    for (const auto& player :
         pause.world().query<engine::AudioPlayer, engine::With<spirewalk::audio::SoundEffect>>()) {
        press_sounds += player.source == pause.press ? 1u : 0u;
    }
    EXPECT_EQ(press_sounds, 1u);
}

TEST(PauseScreen, EscapeHeldDownDoesNotResumeAgain) {
    ScreenApp pause(Screen::Pause);
    // The key is pressed directly because press_escape would release it again.
    test_support::keys(pause.app).press(engine::KeyCode::Escape);
    pause.app.update();
    test_support::keys(pause.app).clear_just();
    pause.app.update();
    ASSERT_EQ(pause.screen(), Screen::Gameplay);
    pause.go(Screen::Pause);
    // A request made wrongly while entering the pause screen would be applied in this extra frame
    // and show up as a change of screen.
    pause.app.update();
    EXPECT_EQ(pause.screen(), Screen::Pause) << "only a new press resumes";
    EXPECT_FALSE(pause.requested());
}

}  // namespace
