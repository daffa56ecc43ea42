// Shelf packer for glyph bitmaps in one single-channel texture that grows in height.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::detail {

class GlyphAtlas {
  public:
    explicit GlyphAtlas(int width = 1024, int initial_height = 512, int max_height = 4096);

    // Copies a `size` bitmap (rows of `pitch` bytes, top to bottom) into free space and returns
    // its top-left texel, or nothing when the atlas is full at its largest size.
    std::optional<glm::ivec2> insert(glm::ivec2 size, const std::uint8_t* rows, int pitch);

    glm::ivec2 size() const { return {width_, height_}; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t generation() const { return generation_; }

  private:
    int width_;
    int height_;
    int max_height_;
    int shelf_x_ = 0;
    int shelf_y_ = 0;
    int shelf_height_ = 0;
    std::uint64_t generation_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::detail
