// The screens plugin: the screen state it installs, the screen plugins it adds and the
// despawning of a screen's scoped entities when that screen is left.
#include "src/screens/plugin.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "src/screens/gameplay.hpp"
#include "src/screens/loading.hpp"
#include "src/screens/pause.hpp"
#include "src/screens/screen.hpp"
#include "src/screens/splash.hpp"
#include "src/screens/title.hpp"
#include "tests/common/headless_app.hpp"

using spirewalk::screens::Screen;
using spirewalk::screens::gameplay::GameplayInitialized;

namespace {

// Builds an app from the screens plugin and a headless clock, then checks what the plugin leaves
// in the world. The fixture changes screens by writing a request into NextState and running one
// update, which applies it and despawns the entities scoped to the screen being left. The tests
// read the current screen, the run guard and the survival of entities. A new fixture is on Splash
// even before its first update.
struct ScreensApp {
    engine::App app;

    ScreensApp() {
        test_support::add_headless_clock(app);
        app.add_plugins(spirewalk::screens::plugin);
    }

    engine::World& world() { return app.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }
    void go(Screen screen) {
        world().resource_mut<engine::NextState<Screen>>().write().set(screen);
        app.update();
    }
};

}  // namespace

TEST(ScreensPlugin, StartsOnTheSplashScreenWithTheRunGuardInPlace) {
    ScreensApp fixture;
    EXPECT_EQ(fixture.screen(), Screen::Splash);
    EXPECT_FALSE(fixture.world().resource<engine::NextState<Screen>>().pending.has_value());
    const auto* guard = fixture.world().get_resource<GameplayInitialized>();
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->value);

    fixture.app.update();
    EXPECT_EQ(fixture.screen(), Screen::Splash);
    EXPECT_TRUE(fixture.world().contains_resource<GameplayInitialized>());
}

TEST(ScreensPlugin, AddsEveryScreenPlugin) {
    ScreensApp fixture;
    for (engine::PluginFunction screen_plugin :
         {spirewalk::screens::gameplay::plugin, spirewalk::screens::loading::plugin,
          spirewalk::screens::splash::plugin, spirewalk::screens::title::plugin,
          spirewalk::screens::pause::plugin}) {
        // Adding a plugin function a second time throws, so the exception is the evidence that the
        // screens plugin had already added this one.
        EXPECT_THROW(fixture.app.add_plugins(screen_plugin), std::logic_error);
    }
}

TEST(ScreensPlugin, LeavingAScreenDespawnsItsScopedEntitiesWithTheirChildren) {
    ScreensApp fixture;
    fixture.app.update();
    engine::World& world = fixture.world();
    const engine::Entity splash_root = world.spawn(engine::StateScoped<Screen>{Screen::Splash});
    const engine::Entity splash_child = world.spawn();
    world.add_child(splash_root, splash_child);
    // Spawned while Splash is still showing. It has to survive the first change, since its scope
    // names Loading, and go with the second, when Loading is left.
    const engine::Entity loading_root = world.spawn(engine::StateScoped<Screen>{Screen::Loading});
    const engine::Entity unscoped = world.spawn(engine::Name("Camera"));

    fixture.go(Screen::Loading);
    EXPECT_FALSE(world.is_alive(splash_root));
    EXPECT_FALSE(world.is_alive(splash_child));
    EXPECT_TRUE(world.is_alive(loading_root));

    fixture.go(Screen::Title);
    EXPECT_FALSE(world.is_alive(loading_root));
    EXPECT_TRUE(world.is_alive(unscoped));
    // The guard was present on Splash; reaching Title takes it away, which lets the next entry
    // into the game set up a run.
    EXPECT_FALSE(world.contains_resource<GameplayInitialized>());
}
