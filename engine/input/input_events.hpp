// Input events as the window reports them, one per change, in arrival order.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/key_code.hpp"
#include "engine/input/mouse_button.hpp"

namespace engine {

enum class ButtonState : std::uint8_t { Pressed, Released };

struct KeyboardInput {
    KeyCode key = KeyCode::A;
    ButtonState state = ButtonState::Pressed;
};

struct MouseButtonInput {
    MouseButton button = MouseButton::Left;
    ButtonState state = ButtonState::Pressed;
};

// Line: notches of a mouse wheel; Pixel: precise scrolling (touchpads).
enum class MouseScrollUnit : std::uint8_t { Line, Pixel };

// Positive y scrolls up (away from the user), positive x to the right.
struct MouseWheel {
    MouseScrollUnit unit = MouseScrollUnit::Line;
    float x = 0.0f;
    float y = 0.0f;
};

// Cursor position in logical pixels from the window's top-left corner.
struct CursorMoved {
    glm::vec2 position{0.0f, 0.0f};
};

// Applies one button event to an input state.
template <typename Input, typename T>
void apply_button_event(Input& input, T button, ButtonState state) {
    if (state == ButtonState::Pressed) {
        input.press(button);
    } else {
        input.release(button);
    }
}

}  // namespace engine
