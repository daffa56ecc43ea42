// The player's systems as the plugin places them: one chain, only on the Gameplay screen, in
// the update phases the rest of the game orders itself by.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "engine/audio/playback.hpp"

#include "src/audio.hpp"
#include "src/player/systems/plugin.hpp"
#include "src/screens/screen.hpp"
#include "tests/src/player/player_world.hpp"

using namespace test_support::player;
using engine::KeyCode;
using spirewalk::UpdatePhase;
using spirewalk::floor::events::TransitionFloor;
using spirewalk::player::assets::PlayerAssets;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::components::Player;
using spirewalk::screens::Screen;

namespace {

// Whether the player had a target when a probe in another phase looked, frame by frame.
struct Probes {
    // One entry per frame in each list: index 0 is the frame that build() runs itself, index 1 the
    // first frame a test runs.
    std::vector<bool> tick_timers;
    std::vector<bool> update_phase;
};

// A null result from single() counts as having no target, so a probe can also run in a frame
// without a player.
bool has_target(engine::Query<MovementTarget, engine::With<Player>>& players) {
    const MovementTarget* target = players.single();
    return target != nullptr && target->target.has_value();
}

// The game's frame around the player's systems: the phases chained, the screen state, the
// transition event and step sounds, with floor 1 open from (0,0) through (1,0) to (2,0) and a
// player on (0,0), which is the floor's end tile.
class PlayerFrame : public ::testing::Test {
  protected:
    // Puts the whole app together and then runs one frame with no key held, so each test starts
    // from a settled player. Systems or resources that must see that first frame have to be added
    // before this call.
    void build(Screen screen, bool with_sounds = true) {
        test_support::add_headless_clock(app);
        app.configure_sets(
            engine::Update,
            engine::sets(UpdatePhase::TickTimers, UpdatePhase::RecordInput, UpdatePhase::Update)
                .chain());
        app.add_event<TransitionFloor>();
        app.insert_state(screen);
        app.add_plugins(spirewalk::player::systems::plugin);
        if (with_sounds) {
            // Four separate sounds, default-constructed because the tests count sound entities and
            // do not listen to them. The handles come from the fixture's own store. With
            // `with_sounds` false the resource is left out altogether, not inserted empty.
            PlayerAssets assets;
            for (int i = 0; i < 4; ++i) {
                assets.steps.push_back(store.add(engine::AudioSource{}));
            }
            app.insert_resource(assets);
        }
        app.init_resource<ReceivedTransitions>();
        // Reads in Last, after Update, so a transition sent during a frame is already recorded
        // when that frame's step returns.
        app.add_systems(engine::Last, [](engine::EventReader<TransitionFloor> reader,
                                         engine::ResMut<ReceivedTransitions> received) {
            for (const auto* event : reader.read()) {
                received.write().events.push_back(*event);
            }
        });

        // Side 0 leads from (0,0) to (1,0), and removing the same side of (1,0) opens the way on
        // to (2,0). Two steps in one direction are needed to see a held key start a second one.
        gridloom::maze::Maze maze = maze_open_at({0, 0}, {0});
        gridloom::maze::remove_wall(maze, {1, 0}, HexDirection(0));
        // The start tile is (3,0) and the end tile (0,0), so the player is put on the end tile
        // directly instead of being spawned at the floor's start.
        spawn_current_floor(app.world(), floor_config({3, 0}, {0, 0}), std::move(maze));
        player = spawn_player(app.world(), {0, 0});
        test_support::step(app);
    }

    // Both keys together ask for side 0, the open one, so from (0,0) the step goes to (1,0).
    void hold_down_right() {
        test_support::keys(app).press(KeyCode::S);
        test_support::keys(app).press(KeyCode::D);
    }
    // Each step sound is an entity with this marker, so counting the entities counts the sounds
    // that currently exist.
    std::size_t sounds() {
        std::size_t count = 0;
        for (auto marker : app.world().query<spirewalk::audio::SoundEffect>()) {
            (void)marker;
            ++count;
        }
        return count;
    }
    std::optional<HexCoord> target() { return app.world().get<MovementTarget>(player)->target; }
    HexCoord position() { return app.world().get<CurrentPosition>(player)->position; }
    glm::vec3 translation() { return app.world().get<engine::Transform>(player)->translation; }
    // The total since the app was built; the recorded list is not cleared between frames.
    std::size_t transitions() { return app.world().resource<ReceivedTransitions>().events.size(); }

    // Declared before `app`, so it is destroyed after the app that holds handles made from it.
    engine::Assets<engine::AudioSource> store;
    engine::App app;
    engine::Entity player;
};

// `runs` says whether the player's systems should act on this screen; it selects which half of the
// checks applies.
struct ScreenCase {
    std::string name;
    Screen screen;
    bool runs;

    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class ChainByScreen : public PlayerFrame, public ::testing::WithParamInterface<ScreenCase> {};

}  // namespace

TEST_P(ChainByScreen, RunsOnlyInTheGame) {
    const ScreenCase& c = GetParam();
    build(c.screen);
    // E first, then the step: E taken on a tile holds the player there in its frame.
    test_support::keys(app).press(KeyCode::E);
    test_support::step(app);
    // Drops the just-pressed mark while E stays down, so the next frame does not see a second
    // press. The single transition expected below depends on it.
    test_support::keys(app).clear_just();
    hold_down_right();
    test_support::step(app);

    if (c.runs) {
        EXPECT_EQ(target(), (HexCoord{1, 0}));
        EXPECT_EQ(sounds(), 1u);
        // Already moved in the frame of the key press, so the movement runs after the input within
        // one frame.
        EXPECT_GT(translation().x, 0.0f);
        ASSERT_EQ(transitions(), 1u);
        // The player stands on the floor's end tile, which is why E goes up.
        EXPECT_EQ(app.world().resource<ReceivedTransitions>().events[0], TransitionFloor::Ascend);
    } else {
        // Five more frames, so that a reaction that merely came late would show up as well.
        test_support::step(app, 5);
        EXPECT_EQ(target(), std::nullopt);
        EXPECT_EQ(sounds(), 0u);
        EXPECT_EQ(translation(), glm::vec3(0.0f, kPlayerY, 0.0f));
        EXPECT_EQ(transitions(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ChainByScreen,
                         ::testing::Values(ScreenCase{"Gameplay", Screen::Gameplay, true},
                                           ScreenCase{"Pause", Screen::Pause, false},
                                           ScreenCase{"Title", Screen::Title, false},
                                           ScreenCase{"Splash", Screen::Splash, false},
                                           ScreenCase{"Loading", Screen::Loading, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerFrame, AnArrivalIsSeenByTheInputInTheNextFrame) {
    build(Screen::Gameplay);
    hold_down_right();
    int frames = 0;
    // Stops at the first frame in which the recorded position changes, which happens on arrival
    // and not on the way. The limit of 60 turns a walk that never ends into a failed assertion
    // instead of a hang.
    while (position() != HexCoord{1, 0} && frames < 60) {
        test_support::step(app);
        ++frames;
    }
    ASSERT_EQ(position(), (HexCoord{1, 0}));
    // The input ran before the movement recorded the arrival, so the key still held has not
    // started the next step in this frame.
    EXPECT_EQ(target(), std::nullopt);
    EXPECT_EQ(sounds(), 1u);

    // One frame later the input reads the new position, and the key still held starts the step
    // from (1,0) to (2,0) with a sound of its own.
    test_support::step(app);
    EXPECT_EQ(target(), (HexCoord{2, 0}));
    EXPECT_EQ(sounds(), 2u);
}

TEST_F(PlayerFrame, APausedStepStopsWhereItIsAndGoesOnAfterwards) {
    build(Screen::Gameplay);
    hold_down_right();
    test_support::step(app);
    // The step already begun goes on without the keys. Were they still held, a new step would
    // start after the arrival and the final check for an empty target would fail.
    test_support::keys(app).release_all();
    test_support::step(app);
    const glm::vec3 halfway = translation();
    ASSERT_GT(halfway.x, 0.0f);

    // The change is only requested here and takes effect in the next frame, before the player's
    // systems would run; otherwise that frame would still move the player away from `halfway`.
    app.world().resource<engine::NextState<Screen>>().set(Screen::Pause);
    test_support::step(app, 10);
    EXPECT_EQ(translation(), halfway);
    EXPECT_EQ(target(), (HexCoord{1, 0}));

    app.world().resource<engine::NextState<Screen>>().set(Screen::Gameplay);
    // Ten frames are enough for the rest of the way, whose target was kept through the pause.
    test_support::step(app, 10);
    EXPECT_EQ(position(), (HexCoord{1, 0}));
    EXPECT_EQ(target(), std::nullopt);
    // Going on with a paused step does not play its sound again.
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(PlayerFrame, WithoutStepSoundsTheOtherSystemsRun) {
    // Without the PlayerAssets resource the sound is skipped, but the input and the movement must
    // not be skipped with it.
    build(Screen::Gameplay, /*with_sounds=*/false);
    hold_down_right();
    test_support::step(app);
    EXPECT_EQ(target(), (HexCoord{1, 0}));
    EXPECT_GT(translation().x, 0.0f);
    EXPECT_EQ(sounds(), 0u);
}

// Another plugin's systems in the phases before and after see the input's step accordingly.
TEST_F(PlayerFrame, TheInputRunsBetweenTheTimerAndUpdatePhases) {
    // The probes are added before build() so that they also see its frame, which makes the
    // expected count 2: that frame and the one with the keys.
    app.init_resource<Probes>();
    app.add_systems(engine::Update,
                    engine::SystemConfigs([](engine::Query<MovementTarget, engine::With<Player>> p,
                                             engine::ResMut<Probes> probes) {
                        probes.write().tick_timers.push_back(has_target(p));
                    }).in_set(UpdatePhase::TickTimers));
    app.add_systems(engine::Update,
                    engine::SystemConfigs([](engine::Query<MovementTarget, engine::With<Player>> p,
                                             engine::ResMut<Probes> probes) {
                        probes.write().update_phase.push_back(has_target(p));
                    }).in_set(UpdatePhase::Update));
    build(Screen::Gameplay);
    hold_down_right();
    test_support::step(app);

    const Probes& probes = app.world().resource<Probes>();
    ASSERT_EQ(probes.tick_timers.size(), 2u);
    // In the frame of the key press the timer phase still sees no target and the update phase sees
    // one, so the input ran between them.
    EXPECT_FALSE(probes.tick_timers[1]);
    ASSERT_EQ(probes.update_phase.size(), 2u);
    EXPECT_TRUE(probes.update_phase[1]);
}
