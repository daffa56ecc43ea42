// Interface node style: the flexbox settings a node is laid out with, its box colours and radii,
// and the box the layout computes for it. As components: an entity with a `Node` is laid out and
// drawn by the interface plugin; `Node` brings the other box components with their defaults.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/ecs/required.hpp"
#include "engine/render/color.hpp"
#include "engine/visibility/visibility.hpp"

namespace engine {

// A length: logical pixels, a percentage of the parent's content box, or automatic.
struct Val {
    enum class Kind : std::uint8_t { Auto, Px, Percent };

    Kind kind = Kind::Auto;
    float value = 0.0f;

    static const Val Auto;
    constexpr bool is_auto() const { return kind == Kind::Auto; }

    friend bool operator==(const Val&, const Val&) = default;
};
inline constexpr Val Val::Auto{Val::Kind::Auto, 0.0f};

constexpr Val px(float value) {
    return {Val::Kind::Px, value};
}
constexpr Val percent(float value) {
    return {Val::Kind::Percent, value};
}

// Four lengths, one per side; used for margin, padding and border widths.
struct UiRect {
    Val left = px(0.0f);
    Val right = px(0.0f);
    Val top = px(0.0f);
    Val bottom = px(0.0f);

    static constexpr UiRect all(Val v) { return {v, v, v, v}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

enum class PositionType : std::uint8_t { Relative, Absolute };
enum class Display : std::uint8_t { Flex, None };
enum class FlexDirection : std::uint8_t { Row, Column };
// Default behaves as Start on the main axis.
enum class JustifyContent : std::uint8_t {
    Default,
    Start,
    End,
    Center,
    FlexStart,
    FlexEnd,
    SpaceBetween,
    SpaceAround,
    SpaceEvenly
};
// Default behaves as Stretch on the cross axis: children without a cross size fill the line.
enum class AlignItems : std::uint8_t { Default, Start, End, Center, FlexStart, FlexEnd, Stretch };

struct ComputedNode;
struct BackgroundColor;
struct BorderColor;
struct BorderRadius;

// The layout settings of one interface node. Defaults match the usual flexbox defaults: relative,
// row without wrapping, automatic sizes, no spacing, grow 0, shrink 1, visible overflow.
struct Node {
    using required = Require<ComputedNode, BackgroundColor, BorderColor, BorderRadius, Visibility,
                             InheritedVisibility>;

    Display display = Display::Flex;
    PositionType position_type = PositionType::Relative;
    Val left;
    Val right;
    Val top;
    Val bottom;
    Val width;
    Val height;
    Val min_width;
    Val min_height;
    Val max_width;
    Val max_height;
    FlexDirection flex_direction = FlexDirection::Row;
    JustifyContent justify_content = JustifyContent::Default;
    AlignItems align_items = AlignItems::Default;
    Val row_gap = px(0.0f);
    Val column_gap = px(0.0f);
    UiRect margin;
    UiRect padding;
    UiRect border;
    float flex_grow = 0.0f;
    float flex_shrink = 1.0f;

    friend bool operator==(const Node&, const Node&) = default;
};

// Fill colour of a node's padding box (behind its content).
struct BackgroundColor {
    Color color = Color::none();
    friend bool operator==(const BackgroundColor&, const BackgroundColor&) = default;
};

// Colour of a node's border (the widths come from Node::border).
struct BorderColor {
    Color color = Color::none();
    friend bool operator==(const BorderColor&, const BorderColor&) = default;
};

// Corner radii; percentages are of the node's smaller side.
struct BorderRadius {
    Val top_left = px(0.0f);
    Val top_right = px(0.0f);
    Val bottom_right = px(0.0f);
    Val bottom_left = px(0.0f);

    static constexpr BorderRadius all(Val v) { return {v, v, v, v}; }
    friend bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

// Resolved side widths in logical pixels.
struct Edges {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// What the layout computed for a node: its border box in window logical pixels (top-left origin,
// y down) and its resolved border and padding widths.
struct ComputedNode {
    glm::vec2 position{0.0f};  // top-left corner of the border box
    glm::vec2 size{0.0f};      // border-box width and height
    Edges border;
    Edges padding;

    // Top-left corner and size of the content box (inside border and padding).
    glm::vec2 content_position() const {
        return position + glm::vec2(border.left + padding.left, border.top + padding.top);
    }
    glm::vec2 content_size() const {
        return size - glm::vec2(border.left + border.right + padding.left + padding.right,
                                border.top + border.bottom + padding.top + padding.bottom);
    }
    bool contains(glm::vec2 point) const {
        return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
               point.y < position.y + size.y;
    }

    friend bool operator==(const ComputedNode&, const ComputedNode&) = default;
};

// Resolves corner radii against a box size, clamped so that opposite corners never overlap.
struct CornerRadii {
    float top_left = 0.0f;
    float top_right = 0.0f;
    float bottom_right = 0.0f;
    float bottom_left = 0.0f;
};
CornerRadii resolve_radii(const BorderRadius& radius, glm::vec2 size);

}  // namespace engine
