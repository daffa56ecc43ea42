// A font face with its glyph cache and one shared glyph atlas; lays out and measures text.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>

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

// Per-text cache for the interface systems: the last measurement (asked for by the layout with
// the available width) and the last layout (asked for with the node's final width) are kept
// apart, so a text that does not change costs no shaping, frame after frame. Both are dropped
// when the content, size, justification or wrapping change; colour changes keep them.
class CachedTextLayout {
  public:
    glm::vec2 measure(Font& font, const Text& text,
                      float max_width = std::numeric_limits<float>::infinity());
    const TextLayout& get(Font& font, const Text& text,
                          float max_width = std::numeric_limits<float>::infinity());
    void invalidate() {
        measured_ = false;
        laid_out_ = false;
    }

  private:
    void check(const Text& text);

    std::string value_;
    float font_size_ = 0.0f;
    JustifyText justify_ = JustifyText::Left;
    LineBreak linebreak_ = LineBreak::WordBoundary;
    float measure_width_ = 0.0f;
    glm::vec2 measured_size_{0.0f};
    bool measured_ = false;
    float layout_width_ = 0.0f;
    bool laid_out_ = false;
    TextLayout layout_;
};

}  // namespace engine
