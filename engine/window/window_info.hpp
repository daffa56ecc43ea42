// What systems may know about the primary window: its size and the cursor. The window plugin
// keeps it up to date; headless apps may insert it themselves.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {

struct WindowInfo {
    glm::vec2 logical_size{1280.0f, 720.0f};
    float scale_factor = 1.0f;
    glm::uvec2 physical_size{1280u, 720u};
    // Logical pixels from the top-left corner; none while the cursor is outside the window.
    std::optional<glm::vec2> cursor_position;
};

}  // namespace engine
