// Step sounds: one per new target, none on arrival, a fair choice among the loaded steps.
#include "src/player/systems/sound_effect.hpp"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "engine/audio/playback.hpp"

#include "tests/src/player/player_world.hpp"

using namespace test_support::player;
using engine::KeyCode;
using spirewalk::player::assets::PlayerAssets;
using spirewalk::player::components::MovementTarget;

namespace {

// Each source is a default one added on its own, so the four handles have different ids and a test
// can tell which step was chosen. What the sources would play is not looked at.
PlayerAssets four_steps(engine::Assets<engine::AudioSource>& store) {
    PlayerAssets assets;
    for (int i = 0; i < 4; ++i) {
        assets.steps.push_back(store.add(engine::AudioSource{}));
    }
    return assets;
}

// Besides collecting the players, each call checks that every sound found is set to despawn when
// it ends. An entity that lacks either component is not counted.
std::vector<engine::AudioPlayer> sounds(engine::World& world) {
    std::vector<engine::AudioPlayer> out;
    for (auto [player, settings] : world.query<engine::AudioPlayer, engine::PlaybackSettings>()) {
        EXPECT_EQ(settings, engine::PlaybackSettings::DESPAWN);
        out.push_back(player);
    }
    return out;
}

// A player standing on (0,0) of a floor whose side 0 is open, after the first frame.
class StepSounds : public ::testing::Test {
  protected:
    // No frame is run and no step collection is inserted here, because the tests differ in exactly
    // that.
    void SetUp() override {
        add_player_chain(app);
        spawn_current_floor(app.world(), floor_config({0, 0}, {3, 0}), maze_open_at({0, 0}, {0}));
        player = spawn_player(app.world(), {0, 0});
    }

    // S and D together ask for side 0, the open one, so the target becomes (1,0). The keys are let
    // go after one frame, or the player would set off again on arriving.
    void walk_one_step() {
        test_support::keys(app).press(KeyCode::S);
        test_support::keys(app).press(KeyCode::D);
        test_support::step(app);
        test_support::keys(app).release_all();
    }

    engine::Assets<engine::AudioSource> store;
    engine::App app;
    engine::Entity player;
};

}  // namespace

TEST_F(StepSounds, OneSoundWhenTheStepStartsAndNoneOnArrival) {
    const PlayerAssets assets = four_steps(store);
    app.insert_resource(assets);
    // Standing still, the player has a target component that holds none, and that must not be
    // heard as a step.
    test_support::step(app, 3);
    EXPECT_TRUE(sounds(app.world()).empty());

    walk_one_step();
    const auto started = sounds(app.world());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(std::find(assets.steps.begin(), assets.steps.end(), started[0].source),
              assets.steps.end());
    // The same frame walked the first bit of the step.
    EXPECT_NE(app.world().get<engine::Transform>(player)->translation.x, 0.0f);

    // These frames take in the arrival, which writes the target back to none. The count of one
    // below is still the sound from the start of the step.
    test_support::step(app, 10);
    EXPECT_EQ(app.world().get<MovementTarget>(player)->target, std::nullopt);
    EXPECT_EQ(sounds(app.world()).size(), 1u);
}

TEST_F(StepSounds, WithoutTheCollectionTheOtherSystemsStillRun) {
    test_support::step(app);
    walk_one_step();
    // With the frame inside walk_one_step this makes eight, enough to arrive.
    test_support::step(app, 7);
    EXPECT_EQ(app.world().get<spirewalk::player::components::CurrentPosition>(player)->position,
              (HexCoord{1, 0}));
    EXPECT_TRUE(sounds(app.world()).empty());
}

// Here the resource exists but has nothing to choose from, unlike the test above where it is
// absent. The target is still set, so the input is not held up by the silence.
TEST_F(StepSounds, AnEmptyCollectionIsSilent) {
    app.insert_resource(PlayerAssets{});
    test_support::step(app);
    walk_one_step();
    EXPECT_TRUE(sounds(app.world()).empty());
    EXPECT_EQ(app.world().get<MovementTarget>(player)->target, (HexCoord{1, 0}));
}

TEST(PlayMovementSound, ChoosesEachStepAboutEquallyOften) {
    engine::Assets<engine::AudioSource> store;
    engine::World world;
    const PlayerAssets assets = four_steps(store);
    world.insert_resource(assets);
    // Only the marker is spawned, yet the loop finds a MovementTarget on it: the marker brings
    // that component along.
    const engine::Entity player = world.spawn(spirewalk::player::components::Player{});
    // One system object serves all 8000 runs, so what it remembers of earlier changes carries over
    // from run to run.
    auto system = engine::make_system(spirewalk::player::systems::sound_effect::play_movement_sound,
                                      "play_movement_sound");

    constexpr int kSteps = 4000;
    for (int i = 0; i < kSteps; ++i) {
        world.get_mut<MovementTarget>(player)->set(MovementTarget{HexCoord{1, 0}});
        engine::run_system_once(world, system);
        // Arrival: written, but to none.
        world.get_mut<MovementTarget>(player)->set(MovementTarget{});
        // If an arrival played a sound too, the total would be 8000 and not 4000.
        engine::run_system_once(world, system);
    }
    std::map<std::uint32_t, int> chosen;
    const auto played = sounds(world);
    ASSERT_EQ(played.size(), static_cast<std::size_t>(kSteps));
    for (const engine::AudioPlayer& sound : played) {
        ++chosen[sound.source.id().index];
    }
    ASSERT_EQ(chosen.size(), 4u);
    // Each share is 1000 expected with a standard deviation near 27.
    for (const auto& [index, count] : chosen) {
        // The bounds lie 150 from the expected 1000, about five and a half standard deviations, so
        // a fair choice practically never fails here by chance.
        EXPECT_GT(count, 850) << "step " << index;
        EXPECT_LT(count, 1150) << "step " << index;
    }
}
