// Button state transitions and topmost-node hit testing.
#include "engine/ui/interaction.hpp"

namespace engine {

Interaction next_interaction(Interaction previous, bool topmost, PointerButtons buttons) {
    // A release reported together with held ends the press, so the tests below decide between
    // None, Hovered and a new press.
    const bool still_held = buttons.held && !buttons.just_released;
    if (previous == Interaction::Pressed && still_held) {
        return Interaction::Pressed;
    }
    if (!topmost) {
        return Interaction::None;
    }
    // Needs a fresh press: a button already held when the cursor arrives gives Hovered.
    if (buttons.just_pressed) {
        return Interaction::Pressed;
    }
    return Interaction::Hovered;
}

std::optional<std::size_t> hit_test(std::span<const HitTarget> targets_in_draw_order,
                                    glm::vec2 cursor) {
    // The test reads i before the decrement, so an empty span is skipped and the unsigned index
    // stays in range.
    for (std::size_t i = targets_in_draw_order.size(); i-- > 0;) {
        const HitTarget& target = targets_in_draw_order[i];
        if (target.visible && target.box.contains(cursor)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace engine
