// Mixing real buffers: gains, simultaneous sounds finishing on their own, resampling, channel
// mapping, looping, pausing and stopping.
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/playback.hpp"

namespace engine {
namespace {

// Buffers with known contents are played into a mixer, and the output is compared sample by sample
// or by its peak. No device or thread is involved: a sound moves only when `mix` is called, so
// every position and ending can be worked out from the frames mixed so far. The output rate is
// fixed, and sources vary their own rate, speed and channel count against it. A sound that reaches
// its end is reported once by `take_finished`, while `is_finished` answers for its id at any time.
constexpr int rate = 48000;

// A flat level lets a gain be read from any sample, and interpolating between equal values doesn't
// change it. Zero frames or a zero rate are allowed, which is how the broken sources are made.
std::shared_ptr<const AudioSource> constant(float value, std::size_t frames, int channels = 1,
                                            int sample_rate = rate) {
    return std::make_shared<const AudioSource>(
        AudioSource{sample_rate, channels, std::vector<float>(frames * channels, value)});
}

std::vector<float> mix(Mixer& mixer, std::size_t frames, int channels = 2) {
    // Filled with 99 so that the mixer has to overwrite the buffer. Any sample it skipped or added
    // to would show up far outside the normal range.
    std::vector<float> out(frames * channels, 99.0f);
    mixer.mix(out.data(), frames, channels, rate);
    return out;
}

float peak(const std::vector<float>& samples) {
    float result = 0.0f;
    for (float s : samples) {
        result = std::max(result, std::abs(s));
    }
    return result;
}

// Mixes in blocks until the sound ends; the number of output frames it lasted.
std::size_t frames_until_finished(Mixer& mixer, SoundId id) {
    std::size_t frames = 0;
    // Whole blocks are counted, so the result is rounded up to a multiple of 16. The cap of ten
    // seconds of output keeps a sound that never ends from hanging the test.
    while (!mixer.is_finished(id) && frames < 10 * rate) {
        mix(mixer, 16);
        frames += 16;
    }
    return frames;
}

TEST(Mixer, FullScaleSoundUnderGlobalVolumePeaksAtThatVolume) {
    Mixer mixer;
    mixer.set_global_volume(GlobalVolume{0.2f}.volume);
    std::vector<float> tone(4800);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = std::sin(2.0f * 3.14159265f * 100.0f * static_cast<float>(i) / rate);
    }
    tone[1200] = 1.0f;  // make sure full scale is in the data exactly
    mixer.play(std::make_shared<const AudioSource>(AudioSource{rate, 1, tone}),
               PlaybackSettings::DESPAWN.volume, PlaybackSettings::DESPAWN.speed, false);
    EXPECT_NEAR(peak(mix(mixer, 4800)), 0.2f, 1e-6f);
}

TEST(Mixer, SilenceWithNothingPlaying) {
    Mixer mixer;
    // The peak is 0 only if all 512 samples were cleared, even with no sound to write.
    EXPECT_EQ(peak(mix(mixer, 256)), 0.0f);
}

TEST(Mixer, TwoSoundsPlayTogetherAndEachFinishesOnItsOwn) {
    Mixer mixer;
    const SoundId short_sound = mixer.play(constant(0.25f, 100), 1.0f, 1.0f, false);
    const SoundId long_sound = mixer.play(constant(0.25f, 300), 1.0f, 1.0f, false);
    EXPECT_NE(short_sound, long_sound);

    std::vector<float> out = mix(mixer, 100);
    // 0.25 + 0.25: the two sounds are added, not averaged. The last frame of the short one still
    // counts in full.
    EXPECT_FLOAT_EQ(out.front(), 0.5f);
    EXPECT_FLOAT_EQ(out.back(), 0.5f);
    EXPECT_TRUE(mixer.is_finished(short_sound));
    EXPECT_FALSE(mixer.is_finished(long_sound));
    EXPECT_EQ(mixer.take_finished(), std::vector<SoundId>{short_sound});
    EXPECT_TRUE(mixer.take_finished().empty()) << "reported once";

    out = mix(mixer, 150);
    EXPECT_FLOAT_EQ(out.front(), 0.25f);
    EXPECT_FALSE(mixer.is_finished(long_sound));
    out = mix(mixer, 100);
    // The long sound has used 250 of its 300 frames, so 50 are left. In stereo, frame 49 is its
    // last, at index 98, and frame 50 must be silent although it lies in the same block.
    EXPECT_FLOAT_EQ(out[2 * 49], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.0f);
    EXPECT_TRUE(mixer.is_finished(long_sound));
    EXPECT_EQ(mixer.take_finished(), std::vector<SoundId>{long_sound});
    EXPECT_EQ(mixer.playing_count(), 0u);
}

TEST(Mixer, DurationFollowsSpeedAndSampleRate) {
    const struct {
        int source_rate;
        float speed;
        std::size_t expected_frames;
    } cases[] = {
        {rate, 1.0f, 4800},     {rate, 2.0f, 2400},     {rate, 0.5f, 9600},
        {rate / 2, 1.0f, 9600}, {rate * 2, 1.0f, 2400},
    };
    // The expected length is 4800 * rate / (source_rate * speed): at half the rate, 4800 * 48000 /
    // 24000 = 9600. All the lengths divide by 16, so the block rounding adds nothing and exact
    // equality is right.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source_rate);
        SCOPED_TRACE(c.speed);
        Mixer mixer;
        const SoundId id = mixer.play(constant(0.5f, 4800, 1, c.source_rate), 1.0f, c.speed, false);
        EXPECT_EQ(frames_until_finished(mixer, id), c.expected_frames);
    }
}

TEST(Mixer, ResamplesByLinearInterpolation) {
    Mixer mixer;
    // At a quarter of the output rate, each output frame moves 0.25 of a source frame. Between 0.0
    // and 0.8 the output rises by 0.2, and between 0.8 and 0.4 it falls by 0.1. Eight frames stop
    // at position 1.75, before the source runs out.
    mixer.play(std::make_shared<const AudioSource>(AudioSource{rate / 4, 1, {0.0f, 0.8f, 0.4f}}),
               1.0f, 1.0f, false);
    const std::vector<float> out = mix(mixer, 8, 1);
    const std::vector<float> expected = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.7f, 0.6f, 0.5f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    }
}

TEST(Mixer, MapsChannels) {
    Mixer mixer;
    mixer.play(constant(0.5f, 64, 1), 1.0f, 1.0f, false);
    std::vector<float> out = mix(mixer, 32, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "mono plays on the left";
    EXPECT_FLOAT_EQ(out[1], 0.5f) << "and on the right";

    Mixer stereo_to_mono;
    std::vector<float> stereo(64 * 2);
    for (std::size_t f = 0; f < 64; ++f) {
        stereo[f * 2] = 0.6f;
        stereo[f * 2 + 1] = 0.2f;
    }
    stereo_to_mono.play(std::make_shared<const AudioSource>(AudioSource{rate, 2, stereo}), 1.0f,
                        1.0f, false);
    out = mix(stereo_to_mono, 32, 1);
    // Stereo is averaged down to mono: (0.6 + 0.2) / 2 = 0.4. A plain sum would give 0.8.
    EXPECT_FLOAT_EQ(out[0], 0.4f);

    Mixer stereo_kept;
    stereo_kept.play(std::make_shared<const AudioSource>(AudioSource{rate, 2, stereo}), 1.0f, 1.0f,
                     false);
    out = mix(stereo_kept, 32, 2);
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
}

TEST(Mixer, LoopingSoundWrapsAndNeverFinishes) {
    Mixer mixer;
    const SoundId id =
        mixer.play(std::make_shared<const AudioSource>(AudioSource{rate, 1, {0.1f, 0.2f, 0.3f}}),
                   1.0f, 1.0f, true);
    // Seven frames go twice round the three samples and one beyond, so the wrap must neither
    // repeat nor skip a sample.
    const std::vector<float> out = mix(mixer, 7, 1);
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    }
    mix(mixer, rate);
    EXPECT_FALSE(mixer.is_finished(id));
    EXPECT_TRUE(mixer.take_finished().empty());
}

TEST(Mixer, PausedSoundHoldsItsPlace) {
    Mixer mixer;
    const SoundId id = mixer.play(constant(0.5f, 100), 1.0f, 1.0f, false);
    mix(mixer, 50);
    mixer.set_paused(id, true);
    // Far more frames than the 50 that remain, so a pause that only muted the sound would let it
    // run out here.
    EXPECT_EQ(peak(mix(mixer, 1000)), 0.0f);
    EXPECT_FALSE(mixer.is_finished(id));
    mixer.set_paused(id, false);
    // The 50 frames left need four blocks of 16, hence 64. Starting again from the beginning would
    // need 112.
    EXPECT_EQ(frames_until_finished(mixer, id), 64u) << "50 frames were left";
}

TEST(Mixer, StoppedSoundEndsWithoutReportingFinished) {
    Mixer mixer;
    const SoundId id = mixer.play(constant(0.5f, 1000), 1.0f, 1.0f, false);
    mixer.stop(id);
    // Asking by id says the sound is over, yet it never appears in `take_finished`. Code that
    // reacts to natural endings therefore doesn't react to a stop.
    EXPECT_TRUE(mixer.is_finished(id));
    EXPECT_EQ(peak(mix(mixer, 100)), 0.0f);
    EXPECT_TRUE(mixer.take_finished().empty());
}

TEST(Mixer, EmptyOrBrokenSourcesFinishAtTheNextMix) {
    Mixer mixer;
    const SoundId empty = mixer.play(constant(0.5f, 0), 1.0f, 1.0f, false);
    const SoundId no_rate = mixer.play(constant(0.5f, 10, 1, 0), 1.0f, 1.0f, false);
    // Played as looping, so the loop flag must not keep a sound without data alive for ever.
    const SoundId null = mixer.play(nullptr, 1.0f, 1.0f, true);
    // These sounds are accepted by `play` and end only here, so their ids are reported in the same
    // way as those of normal sounds.
    mix(mixer, 16);
    EXPECT_EQ(mixer.take_finished().size(), 3u);
    EXPECT_TRUE(mixer.is_finished(empty));
    EXPECT_TRUE(mixer.is_finished(no_rate));
    EXPECT_TRUE(mixer.is_finished(null));
}

TEST(Mixer, LoudSumsAreClampedToFullScale) {
    Mixer mixer;
    for (int i = 0; i < 4; ++i) {
        mixer.play(constant(0.9f, 64), 1.0f, 1.0f, false);
    }
    // Four times 0.9 is 3.6, which must come out as 1.0.
    EXPECT_FLOAT_EQ(peak(mix(mixer, 32)), 1.0f);
}

}  // namespace
}  // namespace engine
