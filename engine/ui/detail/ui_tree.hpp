// The interface's node forest as last laid out, shared by the interface systems: layout builds
// it, focus hit-tests its buttons, drawing walks it in painter's order.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ecs/entity.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/node.hpp"

namespace engine::detail {

// What a tree node shows besides its box.
enum UiNodeKind : std::uint8_t {
    kUiPlainNode = 0,
    kUiTextNode = 1,
    kUiImageNode = 2,
    kUiButtonNode = 4,
};

// How many entities carry each interface component; a change means something was removed (or
// added), which only a rebuild of the forest takes into account.
struct UiComponentCounts {
    std::size_t nodes = 0;
    std::size_t texts = 0;
    std::size_t images = 0;
    std::size_t buttons = 0;
    std::size_t parented_nodes = 0;

    friend bool operator==(const UiComponentCounts&, const UiComponentCounts&) = default;
};

struct UiTree {
    // Preorder: a parent before its children, siblings in `Children` order, roots in spawn
    // order. That is the layout order and the painter's order, and a root's subtree is the
    // contiguous range [root, subtree_end[root]).
    LayoutTree layout;
    std::vector<Entity> entities;            // tree index -> entity
    std::vector<std::uint8_t> kinds;         // tree index -> UiNodeKind bits
    std::vector<std::uint32_t> root_of;      // tree index -> its root's tree index
    std::vector<std::uint32_t> subtree_end;  // tree index -> one past its last descendant
    std::vector<glm::vec2> image_sizes;      // tree index -> pixel size the layout used
    std::vector<ComputedNode> computed;      // tree index -> box of the last layout
    std::vector<Entity> buttons;             // the buttons in painter's order
    glm::vec2 window_size{0.0f};             // logical size the forest was laid out in
    bool built = false;
    UiComponentCounts counts;

    // Entity index -> tree index (kNoLayoutNode when not in the tree).
    std::vector<std::uint32_t> index_of;
    // Entity index -> when its node was first seen, which orders the roots.
    struct Sequence {
        std::uint32_t generation = 0;
        std::uint64_t value = 0;  // 0: none yet
    };
    std::vector<Sequence> sequences;
    std::uint64_t next_sequence = 1;

    LayoutSolver solver;
    std::vector<std::uint8_t> dirty_roots;  // tree index -> root must be laid out again
    std::vector<std::uint8_t> visible_scratch;

    // The tree index of a living entity, or kNoLayoutNode.
    std::uint32_t find(Entity entity) const {
        if (entity.index >= index_of.size()) {
            return kNoLayoutNode;
        }
        const std::uint32_t i = index_of[entity.index];
        return i != kNoLayoutNode && entities[i] == entity ? i : kNoLayoutNode;
    }
};

}  // namespace engine::detail
