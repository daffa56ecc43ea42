// How the primary window is opened: title, size, limits and mode.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

// Size in logical pixels; physical pixels are logical times the scale factor.
struct WindowResolution {
    float width = 1280.0f;
    float height = 720.0f;
    float scale_factor = 1.0f;

    float physical_width() const { return width * scale_factor; }
    float physical_height() const { return height * scale_factor; }
};

// Limits on user resizing, in logical pixels; infinity means no limit.
struct WindowResizeConstraints {
    float min_width = 180.0f;
    float min_height = 120.0f;
    float max_width = std::numeric_limits<float>::infinity();
    float max_height = std::numeric_limits<float>::infinity();
};

enum class WindowMode : std::uint8_t { Windowed, BorderlessFullscreen, Fullscreen };

struct WindowSettings {
    std::string title = "App";
    WindowResolution resolution;
    bool resizable = true;
    WindowResizeConstraints resize_constraints;
    WindowMode mode = WindowMode::Windowed;
    bool decorations = true;
    bool visible = true;
    bool focused = true;
    bool transparent = false;
    // Wait for the display's vertical blank on swap.
    bool vsync = true;
};

}  // namespace engine
