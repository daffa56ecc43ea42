// Test fixture: a headless app with the interface plugin in a 1280 x 720 window, and helpers
// that spawn the node shapes the screens use.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse_button.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window_info.hpp"

#include "node_shapes.hpp"

namespace engine::test {

class UiAppTest : public ::testing::Test {
  public:
    UiAppTest() {
        app_.add_plugins(UiPlugin{});
        app_.insert_resource(WindowInfo{});
    }

    World& world() { return app_.world(); }

    Entity spawn_node(const Node& node, std::optional<Entity> parent = std::nullopt) {
        const Entity e = world().spawn(node);
        if (parent) {
            world().add_child(*parent, e);
        }
        return e;
    }
    Entity spawn_text(const std::string& value, float size, std::optional<Entity> parent,
                      const Node& node = {}) {
        const Entity e = world().spawn(Text{value, size}, node);
        if (parent) {
            world().add_child(*parent, e);
        }
        return e;
    }
    // A 200 x 65 button with a 4 px border and a centred text child.
    Entity spawn_button(const std::string& label, std::optional<Entity> parent,
                        const Node& node = button_node()) {
        const Entity button = world().spawn(Button{}, node);
        if (parent) {
            world().add_child(*parent, button);
        }
        spawn_text(label, 40.0f, button);
        return button;
    }

    const ComputedNode& box(Entity e) { return *world().get<ComputedNode>(e); }
    glm::vec2 position(Entity e) { return box(e).position; }
    glm::vec2 size(Entity e) { return box(e).size; }

    void set_cursor(std::optional<glm::vec2> cursor) {
        world().resource<WindowInfo>().cursor_position = cursor;
    }
    // Stands in for the input plugin: a new frame of the left mouse button.
    void mouse(bool press, bool release) {
        auto& input = world().resource<ButtonInput<MouseButton>>();
        input.clear_just();
        if (press) {
            input.press(MouseButton::Left);
        }
        if (release) {
            input.release(MouseButton::Left);
        }
    }

    // One frame with the cursor at `cursor` and the left button's changes of this frame.
    void frame(std::optional<glm::vec2> cursor, bool press = false, bool release = false) {
        set_cursor(cursor);
        mouse(press, release);
        app_.update();
    }

    App app_;
};

}  // namespace engine::test
