// Sounds: decoded samples, and the Ogg Vorbis loader that makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/asset_loader.hpp"

namespace engine {

struct AudioSource {
    int sample_rate = 0;
    int channels = 0;
    // Interleaved, one value per channel per frame, full scale at +-1.
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

struct AudioLoaderSettings {};

// Decodes an Ogg Vorbis stream (all its chained sections, which must agree in layout).
template <>
struct AssetLoader<AudioSource> {
    using Settings = AudioLoaderSettings;
    static LoadResult<AudioSource> load(std::span<const std::uint8_t> bytes, const Settings&);
};

}  // namespace engine
