// Everything the window reports in one poll: input events and changes of the window itself.
#pragma once

#include <variant>

#include "engine/input/input_events.hpp"

namespace engine {

// New size of the window in logical pixels.
struct WindowResized {
    float width = 0.0f;
    float height = 0.0f;
};

// The user asked to close the window (close button or the platform's quit request).
struct WindowCloseRequested {};

// The window gained (true) or lost (false) keyboard focus.
struct WindowFocused {
    bool focused = false;
};

// The cursor left the window.
struct CursorLeft {};

using WindowEvent = std::variant<KeyboardInput, MouseButtonInput, MouseWheel, CursorMoved,
                                 WindowResized, WindowCloseRequested, WindowFocused, CursorLeft>;

}  // namespace engine
