// Collects interface primitives in drawing order.
#include "engine/ui/draw_list.hpp"

#include <cmath>

#include <glm/common.hpp>

namespace engine {

// Turns boxes, text and images into flat `UiPrimitive` records appended to one array, so the order
// of calls is the painting order. Input that would show nothing is dropped on entry: fully
// transparent colours and, for boxes and images, a size that is not positive.
void UiDrawList::add_rect(const UiRectDraw& rect) {
    const bool border =
        rect.border_color.alpha > 0.0f && (rect.border.left > 0.0f || rect.border.right > 0.0f ||
                                           rect.border.top > 0.0f || rect.border.bottom > 0.0f);
    if ((rect.background.alpha <= 0.0f && !border) || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return;
    }
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Rect;
    p.position = rect.position;
    p.size = rect.size;
    p.color = rect.background;
    p.border_color = border ? rect.border_color : Color::none();
    p.border = rect.border;
    p.radii = rect.radii;
    primitives_.push_back(p);
}

void UiDrawList::add_text(glm::vec2 origin, const TextLayout& text, Color color) {
    if (color.alpha <= 0.0f) {
        return;
    }
    // Rounded before the glyph offsets are added, so spacing inside a text does not change with
    // its fractional origin. An origin of 10.4 and an offset of 3.3 give 13; rounding just the sum
    // would give 14.
    const glm::vec2 snapped = glm::round(origin);
    for (const GlyphQuad& glyph : text.glyphs) {
        UiPrimitive p;
        p.kind = UiPrimitive::Kind::Glyph;
        p.position = glm::round(snapped + glyph.position);
        p.size = glyph.size;
        p.uv_min = glyph.atlas_min;
        p.uv_max = glyph.atlas_max;
        p.color = color;
        primitives_.push_back(p);
    }
}

void UiDrawList::add_image(const UiImageDraw& image) {
    if (image.tint.alpha <= 0.0f || image.size.x <= 0.0f || image.size.y <= 0.0f) {
        return;
    }
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Image;
    p.position = image.position;
    p.size = image.size;
    // The whole texture, in 0..1 units rather than the atlas texels glyphs use.
    p.uv_min = glm::vec2(0.0f);
    p.uv_max = glm::vec2(1.0f);
    p.color = image.tint;
    p.image = image.image;
    primitives_.push_back(p);
}

}  // namespace engine
