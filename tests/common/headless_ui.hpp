// The interface in headless apps: the interface plugin laying out in a 1280 x 720 window that
// does not exist, a pointer driven by hand, and look-ups of the widgets a screen spawned.
#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse_button.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window_info.hpp"

namespace test_support {

inline void add_headless_ui(engine::App& app) {
    app.add_plugins(engine::UiPlugin{});
    app.insert_resource(engine::WindowInfo{});
}

// One frame with the cursor at `cursor` (none: outside the window) and, in this frame only, a
// new press or release of the left mouse button, as the input plugin would record it.
inline void pointer_frame(engine::App& app, std::optional<glm::vec2> cursor, bool press = false,
                          bool release = false) {
    app.world().resource<engine::WindowInfo>().cursor_position = cursor;
    auto& buttons = app.world().resource<engine::ButtonInput<engine::MouseButton>>();
    if (press) {
        buttons.press(engine::MouseButton::Left);
    }
    if (release) {
        buttons.release(engine::MouseButton::Left);
    }
    app.update();
    buttons.clear_just();
}

// Moves onto `point`, then presses and releases there: three frames.
inline void click(engine::App& app, glm::vec2 point) {
    pointer_frame(app, point);
    pointer_frame(app, point, true);
    pointer_frame(app, point, false, true);
}

// The first entity with a `Text` reading `text`.
inline std::optional<engine::Entity> find_text(engine::World& world, std::string_view text) {
    for (auto [entity, value] : world.query<engine::Entity, engine::Text>()) {
        if (value.value == text) {
            return entity;
        }
    }
    return std::nullopt;
}

// The button whose text child reads `text`.
inline std::optional<engine::Entity> find_button(engine::World& world, std::string_view text) {
    const std::optional<engine::Entity> label = find_text(world, text);
    if (!label) {
        return std::nullopt;
    }
    const std::optional<engine::Entity> parent = world.parent_of(*label);
    if (!parent || !world.has<engine::Button>(*parent)) {
        return std::nullopt;
    }
    return parent;
}

inline const engine::ComputedNode& box(engine::World& world, engine::Entity entity) {
    return *world.get<engine::ComputedNode>(entity);
}

inline glm::vec2 centre(engine::World& world, engine::Entity entity) {
    const engine::ComputedNode& node = box(world, entity);
    return node.position + node.size * 0.5f;
}

}  // namespace test_support
