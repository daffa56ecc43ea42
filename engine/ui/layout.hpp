// Pure flexbox layout of interface node trees inside the window: nodes in a flat array with
// index links, laid out in two linear passes (natural sizes bottom-up, placement top-down).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/node.hpp"

namespace engine {

inline constexpr std::uint32_t kNoLayoutNode = std::numeric_limits<std::uint32_t>::max();

// Intrinsic content of a leaf: an image keeps its aspect ratio when one side is given; a text is
// measured by the caller for a maximum width.
struct ContentSize {
    enum class Kind : std::uint8_t { None, Image, Text };

    Kind kind = Kind::None;
    glm::vec2 image_size{0.0f};  // pixel size of the image (Kind::Image)
    std::uint32_t text_id = 0;   // the caller's key, handed back to the text measure (Kind::Text)

    static ContentSize image(glm::vec2 size) { return {Kind::Image, size, 0}; }
    static ContentSize text(std::uint32_t id) { return {Kind::Text, glm::vec2(0.0f), id}; }
};

// One node of the forest. Children are `child_count` indices starting at `first_child` in
// LayoutTree::children, in layout (and drawing) order.
struct LayoutNode {
    Node style;
    ContentSize content;
    std::uint32_t parent = kNoLayoutNode;
    std::uint32_t first_child = 0;
    std::uint32_t child_count = 0;
};

// A forest of nodes; roots are laid out against the window.
struct LayoutTree {
    std::vector<LayoutNode> nodes;
    std::vector<std::uint32_t> children;
    std::vector<std::uint32_t> roots;

    std::span<const std::uint32_t> children_of(std::uint32_t node) const {
        const LayoutNode& n = nodes[node];
        return {children.data() + n.first_child, n.child_count};
    }
    void clear() {
        nodes.clear();
        children.clear();
        roots.clear();
    }

    // Appends a node (a root when `parent` is kNoLayoutNode) and returns its index. Call link()
    // once all nodes are in to build the child ranges.
    std::uint32_t add(const Node& style, std::uint32_t parent = kNoLayoutNode,
                      ContentSize content = {});
    // Rebuilds `children` and every node's child range from the parent links, children in the
    // order they were added. Linear in the node count.
    void link();
};

// Measures text `text_id` laid out with lines no wider than `max_width` (infinity: no limit);
// returns the text block's width and height. Callers are expected to cache the result.
using TextMeasure = std::function<glm::vec2(std::uint32_t text_id, float max_width)>;

// Lays out node trees. Keeps scratch memory between calls; not thread-safe per instance.
class LayoutSolver {
  public:
    // Lays out every root of `tree` in a window of `window_size` logical pixels. `out` is resized
    // to the node count; nodes hidden with Display::None (and their subtrees) get an empty box.
    void layout(const LayoutTree& tree, glm::vec2 window_size, const TextMeasure& measure,
                std::vector<ComputedNode>& out);

    // Lays out the subtree of one root only; other entries of `out` are left as they are.
    // `out` must already hold tree.nodes.size() entries.
    void layout_root(const LayoutTree& tree, std::uint32_t root, glm::vec2 window_size,
                     const TextMeasure& measure, std::vector<ComputedNode>& out);

  private:
    std::vector<glm::vec2> natural_;
};

}  // namespace engine
