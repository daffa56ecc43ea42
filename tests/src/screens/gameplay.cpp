// A gameplay run's lifecycle: the set-up guard, set-up once per run, pausing that keeps
// everything, tear-down on leaving for the title screen, and Escape.
#include "src/screens/gameplay.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/headless_app.hpp"

using engine::KeyCode;
using spirewalk::screens::Screen;
using spirewalk::screens::gameplay::GameplayElement;
using spirewalk::screens::gameplay::GameplayInitialized;
using test_support::keys;

namespace {

// What the stand-in set-up commands saw: their names in run order, and whether the guard was
// already back while they ran.
struct SetupLog {
    std::vector<std::string> calls;
    bool guard_seen = false;
};

struct Tile {};

// A stand-in set-up command: spawns one gameplay element with a child, like a floor root.
template <const char* kName>
void stand_in(engine::World& world) {
    auto& log = world.resource<SetupLog>();
    log.calls.push_back(kName);
    log.guard_seen = log.guard_seen || world.contains_resource<GameplayInitialized>();
    const engine::Entity root = world.spawn(GameplayElement{}, engine::Name(kName));
    world.add_child(root, world.spawn(Tile{}));
}

constexpr char kLevel[] = "level";
constexpr char kPlayer[] = "player";
constexpr char kHint[] = "hint";
constexpr char kStats[] = "stats";

// A headless app with the screen state and the run's lifecycle, set up by the stand-ins.
struct LifecycleApp {
    engine::App app;

    LifecycleApp() {
        test_support::add_headless_clock(app);
        app.init_resource<SetupLog>();
        app.insert_state(Screen::Splash);
        app.enable_state_scoped_entities<Screen>();
        spirewalk::screens::gameplay::detail::add_lifecycle(
            app, engine::systems(stand_in<kLevel>, stand_in<kPlayer>, stand_in<kHint>,
                                 stand_in<kStats>));
    }

    engine::World& world() { return app.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }

    // Requests a screen and runs the frame that enters it.
    void go(Screen screen) {
        world().resource_mut<engine::NextState<Screen>>().write().set(screen);
        app.update();
    }
    // Runs a frame with a new press of the key; it stays held afterwards.
    void press(KeyCode key) {
        keys(app).press(key);
        app.update();
        keys(app).clear_just();
    }
    // Splash, loading, title and into the game.
    void start_run() {
        app.update();
        go(Screen::Loading);
        go(Screen::Title);
        go(Screen::Gameplay);
    }

    std::vector<engine::Entity> elements() {
        std::vector<engine::Entity> found;
        for (auto entity : world().query<engine::Entity, engine::With<GameplayElement>>()) {
            found.push_back(entity);
        }
        return found;
    }
    std::size_t tiles() { return world().query<engine::Entity, engine::With<Tile>>().count(); }
    const std::vector<std::string>& calls() { return world().resource<SetupLog>().calls; }
};

const std::vector<std::string> kOneSetup = {"level", "player", "hint", "stats"};

}  // namespace

TEST(GameplayLifecycle, GuardIsPresentAfterBuildGoneOnTitleBackAfterEnteringTheGame) {
    LifecycleApp fixture;
    const auto* initial = fixture.world().get_resource<GameplayInitialized>();
    ASSERT_NE(initial, nullptr);
    EXPECT_FALSE(initial->value);

    fixture.app.update();
    fixture.go(Screen::Loading);
    EXPECT_TRUE(fixture.world().contains_resource<GameplayInitialized>());
    EXPECT_TRUE(fixture.calls().empty());

    fixture.go(Screen::Title);
    EXPECT_FALSE(fixture.world().contains_resource<GameplayInitialized>());

    fixture.go(Screen::Gameplay);
    const auto* marked = fixture.world().get_resource<GameplayInitialized>();
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->value);
}

TEST(GameplayLifecycle, SetUpRunsOnceInOrderAndBeforeTheGuardReturns) {
    LifecycleApp fixture;
    fixture.start_run();
    EXPECT_EQ(fixture.calls(), kOneSetup);
    EXPECT_FALSE(fixture.world().resource<SetupLog>().guard_seen);
    EXPECT_EQ(fixture.elements().size(), 4u);
}

TEST(GameplayLifecycle, PausingAndResumingSpawnAndDespawnNothing) {
    LifecycleApp fixture;
    fixture.start_run();
    const std::vector<engine::Entity> elements = fixture.elements();
    for (int round = 0; round < 3; ++round) {
        fixture.go(Screen::Pause);
        fixture.app.update();
        fixture.go(Screen::Gameplay);
        fixture.app.update();
    }
    EXPECT_EQ(fixture.calls(), kOneSetup);
    EXPECT_EQ(fixture.elements(), elements);
    EXPECT_EQ(fixture.tiles(), 4u);
}

TEST(GameplayLifecycle, LeavingForTitleDespawnsTheRunAndTheNextRunIsFresh) {
    LifecycleApp fixture;
    fixture.start_run();
    const engine::Entity bystander = fixture.world().spawn(engine::Name("Camera"));
    const std::vector<engine::Entity> first_run = fixture.elements();
    fixture.go(Screen::Pause);

    fixture.go(Screen::Title);
    EXPECT_TRUE(fixture.elements().empty());
    EXPECT_EQ(fixture.tiles(), 0u);
    for (engine::Entity entity : first_run) {
        EXPECT_FALSE(fixture.world().is_alive(entity));
    }
    EXPECT_TRUE(fixture.world().is_alive(bystander));
    EXPECT_FALSE(fixture.world().contains_resource<GameplayInitialized>());

    fixture.go(Screen::Gameplay);
    std::vector<std::string> two_setups = kOneSetup;
    two_setups.insert(two_setups.end(), kOneSetup.begin(), kOneSetup.end());
    EXPECT_EQ(fixture.calls(), two_setups);
    EXPECT_EQ(fixture.elements().size(), 4u);
    EXPECT_EQ(fixture.tiles(), 4u);
}

TEST(PauseGame, EscapePausesOnTheNextFrameAndOnlyANewPressCounts) {
    LifecycleApp fixture;
    fixture.start_run();

    fixture.press(KeyCode::Escape);
    EXPECT_EQ(fixture.screen(), Screen::Gameplay);
    fixture.app.update();
    EXPECT_EQ(fixture.screen(), Screen::Pause);

    // Back in the game with Escape still held down: no new press, so no new pause.
    fixture.go(Screen::Gameplay);
    for (int frame = 0; frame < 5; ++frame) {
        fixture.app.update();
    }
    EXPECT_EQ(fixture.screen(), Screen::Gameplay);

    keys(fixture.app).release(KeyCode::Escape);
    fixture.app.update();
    keys(fixture.app).clear_just();
    fixture.press(KeyCode::Escape);
    fixture.app.update();
    EXPECT_EQ(fixture.screen(), Screen::Pause);
    EXPECT_EQ(fixture.calls(), kOneSetup);
}

TEST(PauseGame, EscapeOutsideTheGameDoesNotPause) {
    LifecycleApp fixture;
    fixture.app.update();
    fixture.go(Screen::Loading);
    fixture.go(Screen::Title);
    fixture.press(KeyCode::Escape);
    fixture.app.update();
    EXPECT_EQ(fixture.screen(), Screen::Title);
}
