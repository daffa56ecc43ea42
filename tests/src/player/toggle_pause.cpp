// The player's visibility across screen changes: shown in the game, hidden while paused, left
// alone elsewhere, and only looked at when the screen changes.
#include "src/player/systems/toggle_pause.hpp"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "src/player/systems/plugin.hpp"
#include "tests/src/player/player_world.hpp"

using engine::Visibility;
using spirewalk::player::components::Player;
using spirewalk::screens::Screen;

namespace {

// Tests the visibility system in two ways. The table runs the system once by hand in a bare world
// that holds just a screen state and two entities, and compares the visibility before and after.
// The second test builds an app with the player systems plugin and drives it through screen
// requests, so it also covers when the system runs. Both read the result back from the Visibility
// component. The table cannot show the timing, because a direct run needs no screen change.
struct ToggleCase {
    std::string name;
    Screen screen;
    Visibility before;
    Visibility after;

    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class TogglePlayer : public ::testing::TestWithParam<ToggleCase> {};

}  // namespace

TEST_P(TogglePlayer, SetsThePlayersVisibilityForTheScreen) {
    const ToggleCase& c = GetParam();
    engine::World world;
    world.insert_resource(engine::State<Screen>{c.screen});
    const engine::Entity player = world.spawn(Player{}, c.before);
    // Same starting visibility but no Player component: a system that wrote to each entity with a
    // Visibility would change this one too and fail the last check.
    const engine::Entity other = world.spawn(c.before);

    ASSERT_TRUE(engine::run_system_once(
        world, spirewalk::player::systems::toggle_pause::toggle_player, "toggle_player"));

    EXPECT_EQ(*world.get<Visibility>(player), c.after);
    EXPECT_EQ(*world.get<Visibility>(other), c.before);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TogglePlayer,
    ::testing::Values(
        ToggleCase{"GameplayShows", Screen::Gameplay, Visibility::Hidden, Visibility::Visible},
        ToggleCase{"GameplayShowsAnInheritingPlayer", Screen::Gameplay, Visibility::Inherited,
                   Visibility::Visible},
        ToggleCase{"PauseHides", Screen::Pause, Visibility::Visible, Visibility::Hidden},
        ToggleCase{"PauseHidesAnInheritingPlayer", Screen::Pause, Visibility::Inherited,
                   Visibility::Hidden},
        ToggleCase{"TitleKeepsHidden", Screen::Title, Visibility::Hidden, Visibility::Hidden},
        ToggleCase{"TitleKeepsVisible", Screen::Title, Visibility::Visible, Visibility::Visible},
        ToggleCase{"SplashKeeps", Screen::Splash, Visibility::Inherited, Visibility::Inherited},
        ToggleCase{"LoadingKeeps", Screen::Loading, Visibility::Hidden, Visibility::Hidden}),
    [](const auto& info) { return info.param.name; });

// Through the systems plugin: the visibility follows Gameplay -> Pause -> Gameplay -> Pause ->
// Title and is not touched in frames without a screen change.
TEST(TogglePlayerInTheFrame, RunsOnlyWhenTheScreenChanges) {
    engine::App app;
    test_support::add_headless_clock(app);
    app.add_event<spirewalk::floor::events::TransitionFloor>();
    app.insert_state(Screen::Gameplay);
    app.add_plugins(spirewalk::player::systems::plugin);
    // Starts as Inherited, so the Visible seen after the first update must have been written by
    // the system. Entering the initial screen thus counts as a change.
    const engine::Entity player =
        app.world().spawn(Player{}, engine::Transform{}, Visibility::Inherited);
    auto visibility = [&] { return *app.world().get<Visibility>(player); };
    auto go_to = [&](Screen screen) {
        app.world().resource<engine::NextState<Screen>>().set(screen);
        app.update();
    };

    app.update();
    EXPECT_EQ(visibility(), Visibility::Visible);

    // Someone else's change stays while the screen stays.
    app.world().get_mut<Visibility>(player)->set(Visibility::Hidden);
    // Three frames without a request. A system running each frame in Gameplay would have turned
    // the player Visible again.
    test_support::step(app, 3);
    EXPECT_EQ(visibility(), Visibility::Hidden);

    go_to(Screen::Pause);
    EXPECT_EQ(visibility(), Visibility::Hidden);
    go_to(Screen::Gameplay);
    EXPECT_EQ(visibility(), Visibility::Visible);
    // The first pause found the player already Hidden by hand. This one starts from Visible, so
    // here the system itself has to do the hiding.
    go_to(Screen::Pause);
    EXPECT_EQ(visibility(), Visibility::Hidden);
    go_to(Screen::Title);
    EXPECT_EQ(visibility(), Visibility::Hidden);
}
