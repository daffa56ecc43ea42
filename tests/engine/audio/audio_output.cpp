// The SDL audio output under the dummy driver: no device, and sounds still advance and finish
// with the frame time given to `advance`.
#include "engine/audio/audio_output.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/audio/playback.hpp"

#include "tests/common/media_files.hpp"

namespace engine {
namespace {

// Sounds are handed to a mixer, and an `AudioOutput` sharing that mixer moves them along. With no
// device pulling samples, `advance` is the only thing that makes time pass, so the end of a sound
// can be predicted to the frame. The tests keep their own pointer to the mixer and read the
// results there, through `is_finished`, `take_finished` and `playing_count`. The last test first
// brings its sounds in through the asset server, which must deliver them to the store before they
// can be played.
TEST(AudioOutput, DummyDriverRunsSilentlyOnFrameTime) {
    auto mixer = std::make_shared<Mixer>();
    AudioOutput output(mixer);
    EXPECT_FALSE(output.has_device());
    EXPECT_FALSE(output.silent_reason().empty());

    // 0.1 s at 48 kHz.
    const SoundId id = mixer->play(
        std::make_shared<const AudioSource>(AudioSource{48000, 1, std::vector<float>(4800, 0.5f)}),
        1.0f, 1.0f, false);
    // A step of 1/60 s is 800 frames at 48 kHz. Five steps reach 4000 of the 4800 frames, and the
    // sixth lands exactly on the end, which must already count as finished.
    for (int frame = 0; frame < 5; ++frame) {
        output.advance(1.0 / 60.0);
    }
    EXPECT_FALSE(mixer->is_finished(id)) << "1/12 s played";
    output.advance(1.0 / 60.0);
    EXPECT_TRUE(mixer->is_finished(id)) << "1/10 s played";
    EXPECT_EQ(mixer->take_finished(), std::vector<SoundId>{id});
}

TEST(AudioOutput, TwoOutputsOpenAndCloseIndependently) {
    auto mixer = std::make_shared<Mixer>();
    {
        // Both outputs share one mixer and close in reverse order at the end of the scope. Opening
        // a third one afterwards shows that closing them left audio usable.
        AudioOutput first(mixer);
        AudioOutput second(mixer);
        first.advance(0.01);
    }
    AudioOutput again(mixer);
    EXPECT_EQ(again.channels(), 2);
    EXPECT_EQ(again.sample_rate(), 48000);
}

TEST(AudioOutput, LoadedSoundEffectsFinishEachOnItsOwn) {
    testing_media::TempFolder temp;
    const auto write = [&](const char* name, std::size_t frames) {
        testing_media::write_bytes(
            temp.path() / name, testing_media::encode_ogg(
                                    44100, 2, testing_media::sine(44100, 2, frames, 300.0f, 0.8f)));
    };
    write("short.ogg", 4410);  // 0.1 s
    write("long.ogg", 13230);  // 0.3 s
    AssetServer server(AssetSettings{temp.path().string(), 1});
    Assets<AudioSource> sounds;
    server.register_assets(sounds);
    // The player keeps the handle returned by the load, and the source id used for playing is
    // later read from it.
    const AudioPlayer short_player{server.load<AudioSource>("short.ogg")};
    const AudioPlayer long_player{server.load<AudioSource>("long.ogg")};
    // Loading takes time, so the loop polls the server and then delivers what is ready into the
    // store. After 10000 rounds of at least 1 ms it gives up, and the length check below reports
    // the failure instead of a hang.
    for (int i = 0; i < 10000 && sounds.len() < 2; ++i) {
        server.poll();
        server.deliver(sounds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(sounds.len(), 2u);

    auto mixer = std::make_shared<Mixer>();
    mixer->set_global_volume(0.2f);
    AudioOutput output(mixer);
    // Only the volume and speed are used. No entity exists here, so nothing acts on the despawn
    // mode.
    const PlaybackSettings settings = PlaybackSettings::DESPAWN;
    const SoundId short_sound = mixer->play(sounds.get_shared(short_player.source.id()),
                                            settings.volume, settings.speed, false);
    const SoundId long_sound = mixer->play(sounds.get_shared(long_player.source.id()),
                                           settings.volume, settings.speed, false);

    std::vector<SoundId> finished_order;
    // The short sound needs 6 steps and the long one 18. The checks sit well clear of both: frame
    // 3 is 4 steps in (0.067 s) and frame 10 is 11 steps in (0.183 s). Thirty steps make 0.5 s,
    // enough for both to end.
    for (int frame = 0; frame < 30; ++frame) {
        output.advance(1.0 / 60.0);
        // Taking the finished ids every frame and appending them records the order in which the
        // sounds ended.
        for (SoundId id : mixer->take_finished()) {
            finished_order.push_back(id);
        }
        if (frame == 3) {
            EXPECT_EQ(mixer->playing_count(), 2u);
        }
        if (frame == 10) {
            EXPECT_EQ(finished_order, std::vector<SoundId>{short_sound});
        }
    }
    EXPECT_EQ(finished_order, (std::vector<SoundId>{short_sound, long_sound}));
}

}  // namespace
}  // namespace engine
