// The primary window: opened when the plugin is added, its events forwarded to the ECS every
// frame, and the frame loop that runs until the app asks to exit (closing the window does).
#pragma once

#include <cstdint>

#include "engine/app/plugin.hpp"
#include "engine/window/window_settings.hpp"

namespace engine {

// The system set (in `PreUpdate`) that polls the window; it runs before the input set, so
// input polled in a frame reaches the button state of the same frame.
enum class WindowSet : std::uint8_t { Poll };

// Opens the window and its renderer as the `RenderContext` resource and inserts `WindowInfo`;
// sends `KeyboardInput`, `MouseButtonInput`, `MouseWheel`, `CursorMoved`, `CursorLeft`,
// `WindowResized`, `WindowFocused` and `WindowCloseRequested` events. A close request sends
// `AppExit::success()`. Throws std::runtime_error when the window cannot be opened.
class WindowPlugin : public Plugin {
  public:
    WindowSettings primary_window;

    void build(App& app) override;
};

}  // namespace engine
