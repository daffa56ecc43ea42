// Input given to a whole game as its window would report it: key and mouse-button events, cursor
// moves and wheel notches, which the input and interface plugins pick up in the next frame.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/ecs/events.hpp"
#include "engine/ecs/world.hpp"
#include "engine/input/input_events.hpp"
#include "engine/window/window_info.hpp"

namespace test_support {

inline void send_key(engine::World& world, engine::KeyCode key, engine::ButtonState state) {
    world.resource<engine::Events<engine::KeyboardInput>>().send(engine::KeyboardInput{key, state});
}

inline void send_mouse_button(engine::World& world, engine::MouseButton button,
                              engine::ButtonState state) {
    world.resource<engine::Events<engine::MouseButtonInput>>().send(
        engine::MouseButtonInput{button, state});
}

inline void send_wheel(engine::World& world, float notches) {
    world.resource<engine::Events<engine::MouseWheel>>().send(
        engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, notches});
}

// The window keeps the cursor where its last motion event put it; none is outside the window.
inline void move_cursor(engine::World& world, std::optional<glm::vec2> position) {
    world.resource<engine::WindowInfo>().cursor_position = position;
    if (position) {
        world.resource<engine::Events<engine::CursorMoved>>().send(engine::CursorMoved{*position});
    }
}

}  // namespace test_support
