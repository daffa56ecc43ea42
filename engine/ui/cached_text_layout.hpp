// A per-text cache of measurements and layouts, so unchanged texts cost no shaping.
#pragma once

#include <limits>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/text_layout.hpp"

namespace engine {

class Font;
struct Text;

// The last measurement (asked for by the layout with the available width) and the last layout
// (asked for with the node's final width) are kept apart, so a text that does not change costs
// no shaping, frame after frame. Both are dropped when the content, size, justification or
// wrapping change; colour changes keep them.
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
