// Sound-effect entities in a headless app on the dummy audio driver: exactly the recipe's
// components, both of two effects started together play, and each despawns when its own sound
// ends.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/playback.hpp"

#include "src/audio.hpp"
#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace spirewalk::audio {
namespace {

using engine::AudioSource;
using engine::Entity;
using engine::Handle;

// Writes short sine waves as sound files into a temporary folder, loads them through the asset
// server and spawns effects from them. The first test reads the spawned components before any
// further frame runs; the second steps frames and compares the mixer's playing count with which
// entities are alive. Each sound has to be loaded before it is played, because the frame count of
// the second test starts from playback.
class SoundEffectTest : public ::testing::Test {
  protected:
    SoundEffectTest() { testing_media::add_media_plugins(app, temp.path(), 0.2f); }

    Handle<AudioSource> sound(const std::string& name, std::size_t frames) {
        testing_media::write_bytes(
            temp.path() / name, testing_media::encode_ogg(
                                    48000, 1, testing_media::sine(48000, 1, frames, 440.0f, 0.5f)));
        Handle<AudioSource> handle =
            app.world().resource<engine::AssetServer>().load<AudioSource>(name);
        // Steps the app until the asset is in the store, so loading time never counts as playing
        // time. EXPECT is used since ASSERT can't return from a function that yields a value.
        EXPECT_TRUE(testing_media::update_until(app, [&] {
            return app.world().resource<engine::Assets<AudioSource>>().get(handle) != nullptr;
        }));
        return handle;
    }

    // Spawns one sound effect per handle from a system, as callers do.
    std::vector<Entity> play(const std::vector<Handle<AudioSource>>& sounds) {
        std::vector<Entity> spawned;
        engine::run_system_once(app.world(), [&](engine::Commands commands) {
            for (const auto& s : sounds) {
                // The id is taken while the spawn is still a queued command; the entity has its
                // components once run_system_once returns, as the first test relies on.
                spawned.push_back(spawn_sound_effect(commands, s).id());
            }
        });
        return spawned;
    }

    engine::Mixer& mixer() { return *app.world().resource<engine::AudioDevice>().mixer(); }

    // Declared before the app, so the app is destroyed first and the folder outlives it.
    testing_media::TempFolder temp;
    engine::App app;
};

TEST_F(SoundEffectTest, CarriesExactlyThePlayerSettingsAndMarker) {
    const Handle<AudioSource> click = sound("click.ogg", 4800);
    const Entity effect = play({click}).front();
    engine::World& world = app.world();
    ASSERT_NE(world.get<engine::AudioPlayer>(effect), nullptr);
    EXPECT_EQ(world.get<engine::AudioPlayer>(effect)->source, click);
    // A strong handle lets the effect itself keep the sound loaded.
    EXPECT_TRUE(world.get<engine::AudioPlayer>(effect)->source.is_strong());
    ASSERT_NE(world.get<engine::PlaybackSettings>(effect), nullptr);
    const engine::PlaybackSettings& settings = *world.get<engine::PlaybackSettings>(effect);
    EXPECT_EQ(settings.mode, engine::PlaybackMode::Despawn);
    EXPECT_EQ(settings.volume, 1.0f);
    EXPECT_EQ(settings.speed, 1.0f);
    EXPECT_FALSE(settings.paused);
    EXPECT_TRUE(world.has<SoundEffect>(effect));
    EXPECT_FALSE(world.has<engine::Name>(effect));
    EXPECT_FALSE(world.parent_of(effect).has_value());
}

TEST_F(SoundEffectTest, TwoEffectsPlayTogetherAndEachDespawnsWhenItsSoundEnds) {
    const Handle<AudioSource> short_sound = sound("short.ogg", 4800);  // 0.1 s
    const Handle<AudioSource> long_sound = sound("long.ogg", 14400);   // 0.3 s
    const std::vector<Entity> effects = play({short_sound, long_sound});
    app.update();
    EXPECT_EQ(mixer().playing_count(), 2u);

    // Both loops share this counter, which leaves out the update above. The limit of 120 frames
    // makes an effect that never despawns fail the test, not hang it.
    int frames = 0;
    while (app.world().is_alive(effects[0]) && frames < 120) {
        app.update();
        ++frames;
    }
    EXPECT_FALSE(app.world().is_alive(effects[0]));
    EXPECT_TRUE(app.world().is_alive(effects[1])) << "the longer sound still plays";
    EXPECT_EQ(mixer().playing_count(), 1u);
    while (app.world().is_alive(effects[1]) && frames < 120) {
        app.update();
        ++frames;
    }
    EXPECT_FALSE(app.world().is_alive(effects[1]));
    // 14400 samples at 48000 a second last 0.3 s, which is 18 frames; one frame either way is
    // allowed.
    EXPECT_NEAR(frames, 18, 1) << "0.3 s at 60 frames a second";
    EXPECT_EQ(mixer().playing_count(), 0u);
}

}  // namespace
}  // namespace spirewalk::audio
