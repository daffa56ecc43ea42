// The platform window with its OpenGL context, and its event pump.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/window/window_events.hpp"
#include "engine/window/window_settings.hpp"

namespace engine {

// Opens a window with a current OpenGL 3.3 (or newer) core context; closing it on destruction.
// Runs on whatever video driver SDL picks, honouring SDL_VIDEODRIVER (e.g. "offscreen" for
// tests with no display). A driver that shows nothing ("offscreen", "dummy") is refused unless
// asked for by name: with no display, window creation fails with "no display available: ...".
// Only one Window may exist at a time. Throws std::runtime_error when the window or the context
// cannot be created.
class Window {
  public:
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every pending platform event, translated; untranslatable events are dropped.
    std::vector<WindowEvent> poll_events();

    // Presents the frame drawn since the last swap. On the offscreen driver, where no present
    // completes a frame, it waits for the previous frame's work to finish, so that no more than
    // one frame is ever queued.
    void swap();

    // How long a frame should last when the swap does not wait for the display itself (vsync
    // asked for but not available): the display's refresh interval, or 1/60 s when unknown.
    // Zero when the swap paces the frames, or when vsync is off.
    std::chrono::nanoseconds frame_interval() const;

    // Size of the drawing surface in physical pixels; (0, 0) while minimised.
    glm::uvec2 drawable_size() const;
    // Size of the window in logical pixels.
    glm::vec2 logical_size() const;
    float scale_factor() const;
    bool is_minimized() const;

    void set_title(const std::string& title);
    std::string title() const;

    // Name of the video driver in use, e.g. "x11" or "offscreen".
    std::string video_driver() const;
    // The GL version string of the context, e.g. "4.5 (Core Profile) Mesa 22.3.6".
    std::string gl_version() const;

    // Makes this window's context current on the calling thread.
    void make_current();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
