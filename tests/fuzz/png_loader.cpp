// Fuzzes the PNG loader: any bytes give an RGBA8 image of the size it claims, or a reason, and
// never more pixel memory than the input could inflate to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/assets/image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = engine::AssetLoader<engine::Image>::load(
        std::span<const std::uint8_t>(data, size), engine::ImageLoaderSettings{});
    if (!result.value) {
        if (result.error.empty()) {
            std::abort();
        }
        return 0;
    }
    const engine::Image& image = *result.value;
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
    // Deflate's limit on expansion, over the smallest (1-bit) pixels.
    if (image.rgba8.size() != pixels * 4 || pixels / 8 > std::uint64_t{1032} * size) {
        std::abort();
    }
    return 0;
}
