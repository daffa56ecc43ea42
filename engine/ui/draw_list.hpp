// What the interface renderer draws in one frame: boxes, text glyphs and images, in painter's
// order (parents before children, earlier siblings before later ones).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

namespace engine {

// A rounded box: background in the padding box, border between it and the outer edge.
struct UiRectDraw {
    glm::vec2 position{0.0f};  // top-left, window logical pixels
    glm::vec2 size{0.0f};
    Color background = Color::none();
    Color border_color = Color::none();
    Edges border;
    CornerRadii radii;
};

struct UiImageDraw {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    UiImageId image = 0;
    Color tint = Color::white();
};

// One primitive as the renderer consumes it; kept flat so a frame is one linear array.
struct UiPrimitive {
    enum class Kind : std::uint8_t { Rect, Glyph, Image };

    Kind kind = Kind::Rect;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uv_min{0.0f};  // glyphs: atlas texels; images: 0..1
    glm::vec2 uv_max{0.0f};
    Color color = Color::none();  // rect background, glyph colour or image tint
    Color border_color = Color::none();
    Edges border;
    CornerRadii radii;
    UiImageId image = 0;
};

class UiDrawList {
  public:
    void clear() { primitives_.clear(); }
    // Boxes with nothing visible (no alpha anywhere) are skipped.
    void add_rect(const UiRectDraw& rect);
    // The glyphs of `text` with the block's top-left at `origin`, snapped to whole pixels.
    void add_text(glm::vec2 origin, const TextLayout& text, Color color);
    void add_image(const UiImageDraw& image);

    const std::vector<UiPrimitive>& primitives() const { return primitives_; }

  private:
    std::vector<UiPrimitive> primitives_;
};

}  // namespace engine
