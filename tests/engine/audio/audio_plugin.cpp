// The audio plugin in a headless app on the dummy driver: sounds from real Ogg files start once
// loaded, end on frame time with their playback mode applied to their entity, follow the global
// volume and their settings, stop with their entity, and the app shuts down while they play.
#include "engine/audio/audio_plugin.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/audio/audio_device.hpp"

#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace engine {
namespace {

// Each test runs an app by hand, one `update` per frame, and compares what happens to entities
// with what the mixer holds. A source file is written, loaded through the asset server, and
// attached to an entity as an `AudioPlayer`. A following update starts it in the mixer, and later
// updates move it on and apply its playback mode when it ends. Changes to components or to the
// global volume likewise reach the mixer only through an update, so tests run one before they
// check. Lengths are chosen in steps of 1/60 s, which is 800 frames at this rate.
constexpr int rate = 48000;

// Gives each test its own app and folder. `start` must run first, as it adds the plugins whose
// resources the other helpers look up. It is separate from construction so that a test can choose
// the global volume.
class AudioPluginTest : public ::testing::Test {
  protected:
    void start(float global_volume = 1.0f) {
        testing_media::add_media_plugins(app, temp.path(), global_volume);
    }

    // A mono sine of `seconds` at `amplitude`, written and loaded to completion.
    Handle<AudioSource> sound(const std::string& name, double seconds, float amplitude = 0.5f) {
        // Frames per channel: 0.05 s becomes 2400, which is three updates' worth of sound.
        const auto frames = static_cast<std::size_t>(seconds * rate);
        testing_media::write_bytes(
            temp.path() / name,
            testing_media::encode_ogg(rate, 1,
                                      testing_media::sine(rate, 1, frames, 440.0f, amplitude)));
        Handle<AudioSource> handle = world().resource<AssetServer>().load<AudioSource>(name);
        // A non-fatal check, because the fatal kind can't be used in a function that returns a
        // value. If loading fails, the handle is still returned and looks up as nothing.
        EXPECT_TRUE(testing_media::update_until(app, [&] { return sources().get(handle); }));
        return handle;
    }

    World& world() { return app.world(); }
    const Assets<AudioSource>& sources() { return world().resource<Assets<AudioSource>>(); }
    Mixer& mixer() { return *world().resource<AudioDevice>().mixer(); }

    // Frames until `done` holds, at most `limit`; the number run, or -1.
    int frames_until(const std::function<bool()>& done, int limit = 600) {
        // The update comes before the check, so a condition that already holds still costs one
        // frame and gives 1. A result of -1 can't be confused with a count, and callers can test
        // for more than 0.
        for (int frame = 1; frame <= limit; ++frame) {
            app.update();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    // Declared before `app` so that it is destroyed after it: the folder must still exist while
    // the app and its asset server shut down.
    testing_media::TempFolder temp;
    App app;
};

TEST_F(AudioPluginTest, TwoSoundsSpawnedTogetherEachDespawnWhenTheirOwnEnds) {
    start();
    const Handle<AudioSource> short_sound = sound("short.ogg", 0.1);
    const Handle<AudioSource> long_sound = sound("long.ogg", 0.3);
    const Entity a = world().spawn(AudioPlayer{short_sound}, PlaybackSettings::DESPAWN);
    const Entity b = world().spawn(AudioPlayer{long_sound}, PlaybackSettings::DESPAWN);

    // This update starts both sounds and is not part of the counts below.
    app.update();
    EXPECT_EQ(mixer().playing_count(), 2u) << "both start in the same frame";
    const int a_frames = frames_until([&] { return !world().is_alive(a); });
    EXPECT_TRUE(world().is_alive(b));
    const int b_frames = frames_until([&] { return !world().is_alive(b); });
    // 6 and 18 frames of 1/60 s, give or take the frame in which the end is noticed.
    EXPECT_NEAR(a_frames, 6, 1);
    // The second count begins where the first stopped, so only the sum is the length of `b`: 14400
    // frames at 800 per update make 18.
    EXPECT_NEAR(a_frames + b_frames, 18, 1);
    EXPECT_EQ(mixer().playing_count(), 0u);
}

TEST_F(AudioPluginTest, GlobalVolumeScalesTheMix) {
    start(0.2f);
    // Half a second is 24000 frames, or five windows, so windows 0 and 2 both lie inside the
    // sound.
    const Handle<AudioSource> loud = sound("loud.ogg", 0.5, 1.0f);
    const AudioSource& source = *sources().get(loud);
    constexpr std::size_t window = 4800;
    // The source's peak over its n-th window of frames (same rate as the mix, so no resampling).
    const auto source_peak = [&](std::size_t n) {
        float peak = 0.0f;
        for (std::size_t i = n * window; i < (n + 1) * window; ++i) {
            // The source is mono, so a frame number is also a sample index.
            peak = std::max(peak, std::abs(source.samples[i]));
        }
        return peak;
    };
    // Vorbis is lossy, so the decoded peak is only near 1. The later checks scale this measured
    // peak and not the nominal one, which is why they can be much stricter.
    ASSERT_NEAR(source_peak(0), 1.0f, 0.05f) << "a full-scale file";

    world().spawn(AudioPlayer{loud}, PlaybackSettings::DESPAWN.with_volume(1.0f));
    app.update();
    ASSERT_EQ(mixer().playing_count(), 1u);
    // Mixes the next window from where the sound is; the device would do this.
    const auto mix_peak = [&] {
        // Two interleaved channels, hence twice the window. Each call also moves the sound on by
        // one window, so a second call doesn't measure the same stretch.
        std::vector<float> out(2 * window, 0.0f);
        mixer().mix(out.data(), window, 2, rate);
        float peak = 0.0f;
        for (float s : out) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    };
    EXPECT_NEAR(mix_peak(), 0.2f * source_peak(0), 1e-4f);

    world().resource_mut<GlobalVolume>().write().volume = 0.5f;
    // A frame moves the sound on by 1/60 s (800 frames) before the next window is mixed.
    app.update();
    // Lines the sound up with a window of the source. The first mix ended at frame 4800, the
    // update moved it to 5600, and these 4000 frames bring it to 9600, where window 2 begins. The
    // output is thrown away.
    std::vector<float> skip(2 * (window - 800), 0.0f);
    mixer().mix(skip.data(), window - 800, 2, rate);
    EXPECT_NEAR(mix_peak(), 0.5f * source_peak(2), 1e-4f);
}

TEST_F(AudioPluginTest, EndOfASoundAppliesItsPlaybackMode) {
    start();
    const Handle<AudioSource> blip = sound("blip.ogg", 0.05);
    struct Case {
        const char* name;
        // With none given, the entity is spawned with the player alone, and the settings must be
        // added for it. The check right after spawning proves that they were.
        std::optional<PlaybackSettings> settings;  // none: the required default
        bool alive;
        bool keeps_components;
        std::size_t still_playing;
    };
    const std::vector<Case> cases = {
        {"default", std::nullopt, true, true, 0},
        {"once", PlaybackSettings::ONCE, true, true, 0},
        {"remove", PlaybackSettings::REMOVE, true, false, 0},
        {"despawn", PlaybackSettings::DESPAWN, false, false, 0},
        {"loop", PlaybackSettings::LOOP, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity entity = c.settings ? world().spawn(AudioPlayer{blip}, *c.settings)
                                         : world().spawn(AudioPlayer{blip});
        // The child shows how far an ending reaches: it must go when the sound's entity is
        // despawned and stay in every other mode.
        const Entity child = world().spawn();
        world().add_child(entity, child);
        EXPECT_TRUE(world().has<PlaybackSettings>(entity));
        app.update();
        // An exact count of 1 holds only because each round ends by clearing its own sound. A
        // leftover would be counted here.
        EXPECT_EQ(mixer().playing_count(), 1u);
        // Well past the end: 0.05 s is 3 frames.
        for (int frame = 0; frame < 30; ++frame) {
            app.update();
        }
        EXPECT_EQ(world().is_alive(entity), c.alive);
        EXPECT_EQ(world().is_alive(child), c.alive) << "children go with a despawned sound";
        EXPECT_EQ(world().has<AudioPlayer>(entity), c.keeps_components);
        EXPECT_EQ(world().has<PlaybackSettings>(entity), c.keeps_components);
        EXPECT_EQ(mixer().playing_count(), c.still_playing) << "an ended sound is not restarted";
        // Ends the looping sound and tidies up the others. In the despawn case the entity is
        // already dead, so the call has to accept that. The update after it carries the removal to
        // the mixer.
        world().despawn_recursive(entity);
        app.update();
        EXPECT_EQ(mixer().playing_count(), 0u);
    }
}

TEST_F(AudioPluginTest, DespawningOrLosingThePlayerStopsTheSound) {
    start();
    const Handle<AudioSource> hum = sound("hum.ogg", 0.1);
    // Both sounds loop, so neither can end by itself after 0.1 s. Each drop in the count must
    // therefore come from the despawn or from the lost component.
    const Entity despawned = world().spawn(AudioPlayer{hum}, PlaybackSettings::LOOP);
    const Entity stripped = world().spawn(AudioPlayer{hum}, PlaybackSettings::LOOP);
    app.update();
    ASSERT_EQ(mixer().playing_count(), 2u);

    world().despawn(despawned);
    app.update();
    EXPECT_EQ(mixer().playing_count(), 1u);
    world().remove<AudioPlayer>(stripped);
    app.update();
    EXPECT_EQ(mixer().playing_count(), 0u);
    // Losing the player stops the sound but must leave the entity alone.
    EXPECT_TRUE(world().is_alive(stripped));
}

TEST_F(AudioPluginTest, PausedSoundsHoldUntilResumed) {
    start();
    const Handle<AudioSource> blip = sound("blip.ogg", 0.05);
    PlaybackSettings paused = PlaybackSettings::DESPAWN;
    paused.paused = true;
    const Entity entity = world().spawn(AudioPlayer{blip}, paused);
    // Thirty frames are 0.5 s, ten times the length of the sound. It would have ended and taken
    // its entity with it had the pause not held.
    for (int frame = 0; frame < 30; ++frame) {
        app.update();
    }
    EXPECT_TRUE(world().is_alive(entity));
    // A paused sound still counts as playing, so this number alone doesn't tell whether anything
    // is heard.
    EXPECT_EQ(mixer().playing_count(), 1u);

    world().get_mut<PlaybackSettings>(entity)->write().paused = false;
    // The whole 0.05 s is still to come, about 3 frames. A pause that was never lifted would reach
    // the limit and give -1.
    EXPECT_GT(frames_until([&] { return !world().is_alive(entity); }, 30), 0);
}

TEST_F(AudioPluginTest, ASoundWaitsForItsSourceToLoad) {
    start();
    testing_media::write_bytes(
        temp.path() / "late.ogg",
        testing_media::encode_ogg(rate, 1, testing_media::sine(rate, 1, 2400, 440.0f, 0.5f)));
    // Spawned in the same frame as the load starts, before the file is decoded.
    const Handle<AudioSource> late = world().resource<AssetServer>().load<AudioSource>("late.ogg");
    const Entity entity = world().spawn(AudioPlayer{late}, PlaybackSettings::DESPAWN);
    // The entity is despawned when its sound ends, so its disappearance shows that the source
    // arrived, started and played out. Had the wait for loading been taken for the end of
    // playback, it would also vanish, so only the waiting itself is left unmeasured.
    ASSERT_TRUE(testing_media::update_until(app, [&] { return !world().is_alive(entity); }));
}

TEST(AudioPlugin, ShutsDownWithSoundsPlaying) {
    testing_media::TempFolder temp;
    testing_media::write_bytes(
        temp.path() / "hum.ogg",
        testing_media::encode_ogg(rate, 2, testing_media::sine(rate, 2, 4800, 220.0f, 0.5f)));
    {
        App app;
        testing_media::add_media_plugins(app, temp.path(), 0.2f);
        const Handle<AudioSource> hum =
            app.world().resource<AssetServer>().load<AudioSource>("hum.ogg");
        app.world().spawn(AudioPlayer{hum}, PlaybackSettings::LOOP);
        app.world().spawn(AudioPlayer{hum}, PlaybackSettings::DESPAWN);
        // Both players share one source and can start together. The count has to be checked every
        // frame, since the sound that doesn't loop lasts only 0.1 s, or 6 frames.
        ASSERT_TRUE(testing_media::update_until(app, [&] {
            return app.world().resource<AudioDevice>().mixer()->playing_count() == 2u;
        }));
    }
    // Reaching this point is the test: the app was destroyed at the end of the scope above with
    // its sounds active, while the folder still exists.
    SUCCEED();
}

TEST(AudioPlugin, RunsWithoutTheClock) {
    App app;
    // Only the audio plugin is added, so no other plugin supplies the frame time. Updating twice
    // covers a later frame as well as the first.
    app.add_plugins(AudioPlugin{});
    app.update();
    app.update();
    EXPECT_FALSE(app.world().resource<AudioDevice>().output().has_device());
    EXPECT_EQ(app.world().resource<GlobalVolume>().volume, 1.0f);
}

}  // namespace
}  // namespace engine
