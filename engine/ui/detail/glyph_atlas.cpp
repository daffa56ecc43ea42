// Glyphs go left to right on shelves; a new shelf opens below when a row is full, and the
// texture doubles in height when the shelves run out.
#include "engine/ui/detail/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace engine::detail {
namespace {
// Empty texels between glyphs so linear filtering never bleeds a neighbour in.
constexpr int kGutter = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(int width, int initial_height, int max_height)
    : width_(width),
      height_(initial_height),
      max_height_(max_height),
      pixels_(std::size_t(width) * std::size_t(initial_height), 0) {}

std::optional<glm::ivec2> GlyphAtlas::insert(glm::ivec2 size, const std::uint8_t* rows, int pitch) {
    if (size.x + kGutter > width_ || size.y + kGutter > max_height_) {
        return std::nullopt;
    }
    if (shelf_x_ + size.x + kGutter > width_) {
        shelf_y_ += shelf_height_;
        shelf_x_ = 0;
        shelf_height_ = 0;
    }
    while (shelf_y_ + size.y + kGutter > height_) {
        if (height_ * 2 > max_height_) {
            return std::nullopt;
        }
        height_ *= 2;
        pixels_.resize(std::size_t(width_) * std::size_t(height_), 0);
    }
    const glm::ivec2 at(shelf_x_ + kGutter, shelf_y_ + kGutter);
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(&pixels_[std::size_t(at.y + y) * std::size_t(width_) + std::size_t(at.x)],
                    rows + std::ptrdiff_t(y) * pitch, std::size_t(size.x));
    }
    shelf_x_ += size.x + kGutter;
    shelf_height_ = std::max(shelf_height_, size.y + kGutter);
    ++generation_;
    return at;
}

}  // namespace engine::detail
