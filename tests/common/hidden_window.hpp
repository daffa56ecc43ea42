// A small hidden window without vsync, for tests that open the real window plugin.
#pragma once

#include <string>

#include "engine/window/window_plugin.hpp"

namespace test_support {

inline engine::WindowPlugin hidden_window(std::string title, float width, float height) {
    engine::WindowPlugin plugin;
    plugin.primary_window.title = std::move(title);
    plugin.primary_window.resolution.width = width;
    plugin.primary_window.resolution.height = height;
    plugin.primary_window.visible = false;
    plugin.primary_window.vsync = false;
    return plugin;
}

}  // namespace test_support
