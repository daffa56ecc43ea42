// A font face with its glyph cache and one shared glyph atlas; lays out and measures text.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/cached_text_layout.hpp"
#include "engine/ui/text.hpp"

namespace engine {

// The atlas texture as the renderer uploads it: one coverage byte a texel, rows top to bottom.
struct GlyphAtlasView {
    glm::ivec2 size{0};
    std::span<const std::uint8_t> pixels;
    std::uint64_t generation = 0;  // changes whenever pixels or size change
};

// Vertical metrics of the font at one size, in logical pixels.
struct LineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;  // positive, below the baseline
    float line_height = 0.0f;
};

// One face plus the glyphs rasterised from it so far, at every size used. Not thread-safe: the
// interface systems that lay out text share one Font and run one at a time.
class Font {
  public:
    // The engine's default face, compiled into the binary. Throws std::runtime_error if
    // FreeType rejects it.
    static Font load_default();
    // A face from font file bytes (TrueType or OpenType); the bytes are copied.
    static Font load(std::span<const std::uint8_t> data, const std::string& name);

    ~Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Lays out `text` with lines no wider than `max_width` (infinity: one line per paragraph;
    // NoWrap texts ignore it). Lines break at spaces and at '\n'; a word wider than the limit
    // stands alone on its line. Centred lines centre within `max_width` when it is finite,
    // otherwise within the widest line. Rasterises missing glyphs into the atlas.
    TextLayout layout(const Text& text, float max_width = std::numeric_limits<float>::infinity());

    // The size `layout` would return, for the layout solver's text measure.
    glm::vec2 measure(const Text& text, float max_width = std::numeric_limits<float>::infinity());

    LineMetrics line_metrics(float font_size);
    GlyphAtlasView atlas() const;

  private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
