// Button interaction in PreUpdate: the cursor and the left mouse button against the boxes of
// the last layout. Only the topmost visible button under the cursor is hovered or pressed, and
// `Interaction` is written only when it changes, so a frame without pointer activity leaves no
// change mark.
#include <optional>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input_plugin.hpp"
#include "engine/input/mouse_button.hpp"
#include "engine/ui/detail/ui_systems.hpp"
#include "engine/ui/detail/ui_tree.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/visibility/visibility.hpp"
#include "engine/window/window_info.hpp"

namespace engine::detail {
namespace {

void ui_focus(Res<UiTree> tree, OptRes<WindowInfo> window, OptRes<ButtonInput<MouseButton>> mouse,
              Query<ComputedNode, InheritedVisibility, With<Button>> boxes,
              Query<Mut<Interaction>, With<Button>> buttons,
              Local<std::vector<HitTarget>> targets) {
    PointerButtons pointer;
    if (mouse) {
        pointer = {mouse->just_pressed(MouseButton::Left), mouse->pressed(MouseButton::Left),
                   mouse->just_released(MouseButton::Left)};
    }
    const std::optional<glm::vec2> cursor =
        window ? window->cursor_position : std::optional<glm::vec2>();

    targets->clear();
    for (const Entity e : tree->buttons) {
        HitTarget target;
        if (auto item = boxes.get(e)) {
            const auto& [box, inherited] = *item;
            target = {box, inherited.visible};
        } else {
            target.visible = false;
        }
        targets->push_back(target);
    }
    const std::optional<std::size_t> topmost =
        cursor ? hit_test(*targets, *cursor) : std::optional<std::size_t>();

    for (std::size_t i = 0; i < tree->buttons.size(); ++i) {
        auto state = buttons.get(tree->buttons[i]);
        if (!state) {
            continue;
        }
        const Interaction next = next_interaction(**state, topmost == i, pointer);
        if (next != **state) {
            state->set(next);
        }
    }
}

}  // namespace

void add_ui_focus_system(App& app) {
    // The pointer's buttons of this frame are applied before buttons react to them.
    app.add_systems(PreUpdate, SystemConfigs(ui_focus)
                                   .in_set(UiSystems::Focus)
                                   .after(InputSet::Apply)
                                   .named("engine::ui::focus"));
}

}  // namespace engine::detail
