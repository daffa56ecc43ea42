// Interface text: what a text node shows and how. A text is a node of its own: inserting `Text`
// adds a default `Node` (sized by the text) and the private layout cache.
#pragma once

#include <string>

#include "engine/ecs/required.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/cached_text_layout.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

namespace detail {
// Keeps a text's last measurement and layout between frames; only the interface systems use it.
struct TextLayoutCache {
    CachedTextLayout layout;
};
}  // namespace detail

// A text node's content: one string in the engine's default font.
struct Text {
    using required = Require<Node, detail::TextLayoutCache>;

    std::string value;
    float font_size = 24.0f;  // logical pixels
    Color color = Color::white();
    JustifyText justify = JustifyText::Left;
    LineBreak linebreak = LineBreak::WordBoundary;

    friend bool operator==(const Text&, const Text&) = default;
};

}  // namespace engine
