// Ogg Vorbis decoding of real encoded streams, and refusal of bad data.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"

#include "tests/common/media_files.hpp"

namespace engine {
namespace {

// Returns the largest absolute sample across all channels, so a trough of -0.5 counts as much as a
// crest of 0.5. An empty vector gives 0.
float peak(const std::vector<float>& samples) {
    float result = 0.0f;
    for (float s : samples) {
        result = std::max(result, std::abs(s));
    }
    return result;
}

TEST(OggLoader, DecodesLayoutLengthAndLevel) {
    const struct {
        int rate;
        int channels;
        // The last case is a single frame, the shortest sound there can be: it must come back as
        // one frame, not as none or a whole padded block.
        std::size_t frames;
    } cases[] = {{44100, 1, 4410}, {48000, 2, 9600}, {22050, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        const std::vector<std::uint8_t> bytes = testing_media::encode_ogg(
            c.rate, c.channels, testing_media::sine(c.rate, c.channels, c.frames, 440.0f, 0.5f));
        const LoadResult<AudioSource> result = AssetLoader<AudioSource>::load(bytes, {});
        ASSERT_TRUE(result.value) << result.error;
        EXPECT_EQ(result.value->sample_rate, c.rate);
        EXPECT_EQ(result.value->channels, c.channels);
        EXPECT_EQ(result.value->frames(), c.frames);
        // Vorbis is lossy, so the level is only held to 0.45 to 0.55. One frame covers a small
        // part of a 440 Hz wave and may lie far from its peak, so the shortest case skips this
        // check.
        if (c.frames > 1000) {
            EXPECT_NEAR(peak(result.value->samples), 0.5f, 0.05f);
        }
    }
}

TEST(OggLoader, RefusesBadData) {
    const std::vector<std::uint8_t> valid =
        testing_media::encode_ogg(44100, 1, testing_media::sine(44100, 1, 44100, 440.0f, 0.5f));
    std::vector<std::uint8_t> scrambled = valid;
    // XOR with a nonzero value changes every byte it touches, so the damage is real whatever the
    // encoder wrote there.
    for (std::size_t i = 200; i < scrambled.size(); i += 7) {
        scrambled[i] ^= 0x5A;
    }
    // Nothing at all, another container's header, a real stream cut off after 60 bytes, and one
    // byte repeated. Each must give both no value and a message.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        std::vector<std::uint8_t>(valid.begin(), valid.begin() + 60),
        std::vector<std::uint8_t>(4096, 0x4F),
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const LoadResult<AudioSource> result = AssetLoader<AudioSource>::load(inputs[i], {});
        EXPECT_FALSE(result.value) << "input " << i;
        EXPECT_FALSE(result.error.empty()) << "input " << i;
    }
    // Damage past the headers may decode partly or fail, but never crashes.
    const LoadResult<AudioSource> damaged = AssetLoader<AudioSource>::load(scrambled, {});
    // Either outcome is accepted, but a missing sound without an error message is not.
    EXPECT_TRUE(damaged.value || !damaged.error.empty());
}

}  // namespace
// The length in the last page is a claim: beyond 30 minutes of 48 kHz stereo (counted over
// every channel) it is refused outright, and within it the samples are what the data holds.
TEST(OggLoader, LengthClaimsAreBoundedOverAllChannelsAndNeverTrusted) {
    // 86,400,000 frames, so the stereo limit is 172,800,000 samples. Two channels at exactly this
    // length, or one channel at twice it, just fit; one more stereo frame does not, and 255
    // channels pass the limit many times over.
    constexpr std::int64_t half_hour = 48000LL * 60 * 30;
    // Long enough to span several pages, as the length is read from the pages' differences.
    const struct {
        int channels;
        std::size_t frames;
        std::int64_t claimed_frames;
        bool loads;
    } cases[] = {
        {255, 4800, half_hour, false},
        {2, 96000, half_hour + 1, false},
        {2, 96000, half_hour, true},
        {1, 96000, 2 * half_hour, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.claimed_frames) +
                     " frames claimed");
        std::vector<std::uint8_t> bytes = testing_media::encode_ogg(
            48000, c.channels, testing_media::sine(48000, c.channels, c.frames, 440.0f, 0.5f));
        // Only the claimed length changes; the encoded audio still holds c.frames frames.
        testing_media::set_last_granule(bytes, c.claimed_frames);
        const LoadResult<AudioSource> result = AssetLoader<AudioSource>::load(bytes, {});
        if (!c.loads) {
            ASSERT_FALSE(result.value);
            // rfind with position 0 can only match at the start, so this tests that the message
            // begins with the text.
            EXPECT_EQ(
                result.error.rfind("sound too long: " + std::to_string(c.claimed_frames) +
                                       " frames of " + std::to_string(c.channels) + " channels",
                                   0),
                0u)
                << result.error;
            continue;
        }
        ASSERT_TRUE(result.value) << result.error;
        // The claim is at least 900 times the real length here, so staying under twice the encoded
        // frames shows that the data set the size. A few extra frames are allowed, since the false
        // end no longer trims the last block.
        EXPECT_GE(result.value->frames(), c.frames);
        EXPECT_LT(result.value->frames(), 2 * c.frames);
        EXPECT_EQ(result.value->samples.size(), result.value->frames() * c.channels);
    }
}

}  // namespace engine
