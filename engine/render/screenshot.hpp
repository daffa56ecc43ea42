// Pixels read back from a frame, and saving them as PNG.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// RGBA, 8 bits per channel, rows from the top of the image down.
struct Screenshot {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    // x from the left, y from the top.
    std::array<std::uint8_t, 4> pixel(std::uint32_t x, std::uint32_t y) const {
        const std::size_t at = (std::size_t{y} * width + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
};

// Writes an 8-bit RGBA PNG; throws std::runtime_error when the file cannot be written or the
// image is empty or inconsistent.
void write_png(const std::filesystem::path& path, const Screenshot& image);

}  // namespace engine
