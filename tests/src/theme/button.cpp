// Buttons answering the pointer through the theme's systems: colours, sounds and press events,
// frame by frame.
#include "src/theme/systems/button.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/playback.hpp"

#include "src/audio.hpp"
#include "src/theme/assets.hpp"
#include "src/theme/events.hpp"
#include "src/theme/palette/rose_pine.hpp"
#include "src/theme/systems/plugin.hpp"
#include "src/theme/widgets.hpp"
#include "tests/common/headless_ui.hpp"

namespace {

using engine::AudioSource;
using engine::Entity;
using spirewalk::theme::assets::InteractionAssets;
using spirewalk::theme::events::OnPress;
using spirewalk::theme::palette::rose_pine::hex_color;
using test_support::pointer_frame;

// Every entity an `OnPress` reached through an observer, in order.
struct Presses {
    // Never cleared during a test, so expected lists hold all presses so far, not those of one
    // frame.
    std::vector<Entity> targets;
};

void record_press(engine::Trigger<OnPress> trigger, engine::ResMut<Presses> presses) {
    presses.write().targets.push_back(trigger.target());
}

const engine::Color kNone = hex_color("#f4ede8");
const engine::Color kHovered = hex_color("#dfdad9");
const engine::Color kPressed = hex_color("#cecacd");

// Two buttons in the root column: "Play" at 540..740 x 279..344, "Quit" at 540..740 x 376..441.
class ButtonTest : public testing::Test {
  protected:
    // Sets up the UI, the press record and the button systems, but leaves out InteractionAssets,
    // so a test chooses when the sounds become available. The press record has to exist before the
    // first press because record_press takes it as a resource.
    ButtonTest() {
        test_support::add_headless_ui(app);
        app.init_resource<Presses>();
        app.add_plugins(spirewalk::theme::systems::plugin);
        engine::run_system_once(app.world(), [&](engine::Commands commands) {
            spirewalk::theme::widgets::ui_root(commands).with_children([&](engine::ChildBuilder&
                                                                               children) {
                play =
                    spirewalk::theme::widgets::button(children, "Play").observe(record_press).id();
                quit =
                    spirewalk::theme::widgets::button(children, "Quit").observe(record_press).id();
            });
        });
        // The text children listen too, to show that a press never reaches them.
        engine::run_system_once(app.world(), [&](engine::Commands commands) {
            // This runs as a second system because the buttons and their text children exist in
            // the world only after the first one's commands have been applied.
            for (Entity button : {play, quit}) {
                commands.entity(app.world().children_of(button).at(0)).observe(record_press);
            }
        });
    }

    // Inserting the resource stands for finished loading; the handles are weak and no sound file
    // is involved.
    void load_sounds() { app.insert_resource(InteractionAssets{hover, press}); }

    engine::Color background(Entity button) {
        return app.world().get<engine::BackgroundColor>(button)->color;
    }
    // Sound effects playing `sound` spawned so far (nothing plays them here, so they stay).
    std::size_t sounds(const engine::Handle<AudioSource>& sound) {
        // The marker arrives as a bool, so players without it are still visited but add 0. The
        // result is a running total over the test.
        std::size_t count = 0;
        for (auto [player, marker] :
             app.world().query<engine::AudioPlayer, engine::Has<spirewalk::audio::SoundEffect>>()) {
            count += (marker && player.source == sound) ? 1u : 0u;
        }
        return count;
    }
    const std::vector<Entity>& presses() { return app.world().resource<Presses>().targets; }

    // All three points share x = 600, inside 540..740. The heights 300 and 400 fall inside Play
    // and Quit, and 360 lies in the gap from 344 to 376.
    static constexpr glm::vec2 kOnPlay{600.0f, 300.0f};
    static constexpr glm::vec2 kOnQuit{600.0f, 400.0f};
    static constexpr glm::vec2 kBetween{600.0f, 360.0f};

    // The two ids differ, so comparing handles is enough to tell the hover sound from the press
    // sound.
    const engine::Handle<AudioSource> hover =
        engine::Handle<AudioSource>::weak_from_id(engine::AssetId<AudioSource>{1u, 0u});
    const engine::Handle<AudioSource> press =
        engine::Handle<AudioSource>::weak_from_id(engine::AssetId<AudioSource>{2u, 0u});
    engine::App app;
    Entity play;
    Entity quit;
};

TEST_F(ButtonTest, EachNewStateGivesItsColourSoundAndPressEvent) {
    load_sounds();
    // One frame of input and what must hold after it. An empty cursor means the pointer is outside
    // the window; the sound counts and the press list are totals since the start.
    struct Step {
        const char* what;
        std::optional<glm::vec2> cursor;
        bool press = false;
        bool release = false;
        engine::Color play_colour;
        std::size_t hover_sounds = 0;  // in total so far
        std::size_t press_sounds = 0;
        std::vector<Entity> presses;
    };
    // Each row continues from the state the previous one left, so the order matters. Resting and
    // holding add nothing because the state is unchanged. Releasing over the button goes from
    // pressed back to hovered, which is a new state and raises the hover count from 1 to 2, but it
    // sends no second press event.
    const std::vector<Step> steps = {
        {"new button", std::nullopt, false, false, kNone, 0, 0, {}},
        {"pointer onto it", kOnPlay, false, false, kHovered, 1, 0, {}},
        {"resting on it", kOnPlay, false, false, kHovered, 1, 0, {}},
        {"press", kOnPlay, true, false, kPressed, 1, 1, {play}},
        {"hold", kOnPlay, false, false, kPressed, 1, 1, {play}},
        {"release over it", kOnPlay, false, true, kHovered, 2, 1, {play}},
        {"pointer leaves", kBetween, false, false, kNone, 2, 1, {play}},
        {"pointer outside the window", std::nullopt, false, false, kNone, 2, 1, {play}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        pointer_frame(app, step.cursor, step.press, step.release);
        EXPECT_EQ(background(play), step.play_colour);
        // Quit is checked in every row to show that input on Play does not spill over to it.
        EXPECT_EQ(background(quit), kNone);
        EXPECT_EQ(sounds(hover), step.hover_sounds);
        EXPECT_EQ(sounds(press), step.press_sounds);
        EXPECT_EQ(presses(), step.presses);
    }
}

TEST_F(ButtonTest, TwoButtonsChangingInOneFrameEachGetTheirOwnColourAndSound) {
    load_sounds();
    pointer_frame(app, std::nullopt);  // the first layout
    pointer_frame(app, kOnPlay);
    ASSERT_EQ(background(play), kHovered);

    // Straight from one button to the other: one leaves, the other is entered.
    pointer_frame(app, kOnQuit);
    EXPECT_EQ(background(play), kNone);
    EXPECT_EQ(background(quit), kHovered);
    // One hover sound came from entering Play and one from entering Quit; leaving Play adds none.
    EXPECT_EQ(sounds(hover), 2u);
    EXPECT_EQ(sounds(press), 0u);

    pointer_frame(app, kOnQuit, true);
    EXPECT_EQ(background(play), kNone);
    EXPECT_EQ(background(quit), kPressed);
    EXPECT_EQ(sounds(press), 1u);
    EXPECT_EQ(presses(), std::vector<Entity>{quit});
}

TEST_F(ButtonTest, NothingHappensUntilTheSoundsHaveLoaded) {
    pointer_frame(app, std::nullopt);
    pointer_frame(app, kOnPlay);
    // The button is pressed here and not released again in this test.
    pointer_frame(app, kOnPlay, true);
    // This is the transparent colour the button has before any system touches it, not kNone, which
    // is the palette colour for the idle state.
    EXPECT_EQ(background(play), engine::Color::none());
    EXPECT_EQ(sounds(hover) + sounds(press), 0u);
    EXPECT_TRUE(presses().empty());

    // Once they are there, the button takes the colour of the state it is in.
    load_sounds();
    // No new press is passed in, but the button is still held from before, so it goes straight to
    // the pressed colour. Quit, which the pointer never touched, gets its idle colour in the same
    // frame.
    pointer_frame(app, kOnPlay);
    EXPECT_EQ(background(play), kPressed);
    EXPECT_EQ(background(quit), kNone);
}

}  // namespace
