// Fuzzes the Ogg Vorbis loader: any bytes give whole frames of a valid layout, or a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/audio_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = engine::AssetLoader<engine::AudioSource>::load(
        std::span<const std::uint8_t>(data, size), {});
    if (!result.value) {
        if (result.error.empty()) {
            std::abort();
        }
        return 0;
    }
    const engine::AudioSource& sound = *result.value;
    if (sound.channels <= 0 || sound.sample_rate <= 0 ||
        sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0) {
        std::abort();
    }
    return 0;
}
