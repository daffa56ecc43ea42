// Images: 8-bit RGBA pixels (straight alpha, top row first) with the sampler to draw them with,
// and the PNG loader that makes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/asset_loader.hpp"

namespace engine {

enum class FilterMode {
    Nearest,
    Linear,
};

enum class AddressMode {
    ClampToEdge,
    Repeat,
    MirrorRepeat,
    ClampToBorder,
};

// How an image is sampled when drawn. The default is the renderer's default sampler.
struct ImageSampler {
    FilterMode mag_filter = FilterMode::Linear;
    FilterMode min_filter = FilterMode::Linear;
    FilterMode mipmap_filter = FilterMode::Linear;
    AddressMode address_mode_u = AddressMode::ClampToEdge;
    AddressMode address_mode_v = AddressMode::ClampToEdge;
    AddressMode address_mode_w = AddressMode::ClampToEdge;
    float lod_min_clamp = 0.0f;
    float lod_max_clamp = 32.0f;
    std::uint16_t anisotropy_clamp = 1;

    // Linear filtering everywhere, clamped to the edge in all three directions.
    static constexpr ImageSampler linear() { return {}; }
    // Nearest filtering everywhere, clamped to the edge in all three directions.
    static constexpr ImageSampler nearest() {
        ImageSampler sampler;
        sampler.mag_filter = FilterMode::Nearest;
        sampler.min_filter = FilterMode::Nearest;
        sampler.mipmap_filter = FilterMode::Nearest;
        return sampler;
    }

    friend bool operator==(const ImageSampler&, const ImageSampler&) = default;
};

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // width * height * 4 bytes: red, green, blue, alpha; rows top to bottom.
    std::vector<std::uint8_t> rgba8;
    ImageSampler sampler;
};

struct ImageLoaderSettings {
    ImageSampler sampler;
};

// Decodes a PNG of any colour type and bit depth to 8-bit RGBA.
template <>
struct AssetLoader<Image> {
    using Settings = ImageLoaderSettings;
    static LoadResult<Image> load(std::span<const std::uint8_t> bytes, const Settings& settings);
};

}  // namespace engine
