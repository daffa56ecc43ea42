// Button interaction: the state a button shows for the mouse, and which node the cursor is on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

#include "engine/ecs/required.hpp"
#include "engine/ui/node.hpp"

namespace engine {

// A button's state for the mouse; the interface plugin writes it only when it changes, and a new
// button starts as None.
enum class Interaction : std::uint8_t { None, Hovered, Pressed };

// Marks a node that takes part in interaction (hit testing, Interaction updates).
struct Button {
    using required = Require<Interaction, Node>;
};

// The left mouse button this frame.
struct PointerButtons {
    bool just_pressed = false;
    bool held = false;
    bool just_released = false;
};

// Next state of one button. `topmost` means the cursor is over this node and no node drawn above
// it takes the cursor. A press that starts on the button stays Pressed while the button is held,
// also when the cursor moves off it (so dragging away does not flicker the state); releasing it
// gives Hovered over the node and None elsewhere. A press that starts elsewhere never presses
// the node. Callers write the result only when it differs, so change marks mean real changes.
Interaction next_interaction(Interaction previous, bool topmost, PointerButtons buttons);

// One candidate for the cursor, in drawing order (later entries are drawn over earlier ones).
struct HitTarget {
    ComputedNode box;
    bool visible = true;  // hidden nodes never take the cursor
};

// Index of the last (topmost) visible target whose box contains `cursor`, if any. Boxes are
// half-open: the right and bottom edges belong to the neighbour.
std::optional<std::size_t> hit_test(std::span<const HitTarget> targets_in_draw_order,
                                    glm::vec2 cursor);

}  // namespace engine
