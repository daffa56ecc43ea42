// Laid-out interface text: how lines are justified and broken, and the result (glyph quads in
// the font atlas and the measured block size).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class JustifyText : std::uint8_t { Left, Center };
enum class LineBreak : std::uint8_t { WordBoundary, NoWrap };

// One glyph: its box relative to the text block's top-left corner, and its rectangle in the
// atlas in texels (the renderer normalises, so growing the atlas never invalidates a layout).
struct GlyphQuad {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 atlas_min{0.0f};
    glm::vec2 atlas_max{0.0f};
};

// A laid-out text block. `size` is the widest line by the line count times the line height.
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    glm::vec2 size{0.0f};
    std::uint32_t line_count = 0;
    float line_height = 0.0f;
};

}  // namespace engine
