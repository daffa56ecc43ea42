// The primary window together with the renderer drawing into it: one resource, so that the
// renderer (which needs the window's GL context) always goes first.
#pragma once

#include <memory>

#include "engine/render/renderer.hpp"
#include "engine/window/window.hpp"
#include "engine/window/window_settings.hpp"

namespace engine {

class RenderContext {
  public:
    // Opens the window, then creates the renderer on its context; throws std::runtime_error
    // when either fails.
    explicit RenderContext(const WindowSettings& settings);
    ~RenderContext();
    RenderContext(RenderContext&&) noexcept;
    RenderContext& operator=(RenderContext&&) noexcept;

    Window& window() { return *window_; }
    const Window& window() const { return *window_; }
    Renderer& renderer() { return *renderer_; }
    const Renderer& renderer() const { return *renderer_; }

  private:
    // Members are destroyed in reverse order: the renderer before the window.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
