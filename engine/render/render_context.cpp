// Opening the window and its renderer in the right order.
#include "engine/render/render_context.hpp"

namespace engine {

RenderContext::RenderContext(const WindowSettings& settings)
    : window_(std::make_unique<Window>(settings)), renderer_(std::make_unique<Renderer>()) {}

RenderContext::~RenderContext() {
    renderer_.reset();
    window_.reset();
}

RenderContext::RenderContext(RenderContext&&) noexcept = default;
RenderContext& RenderContext::operator=(RenderContext&&) noexcept = default;

}  // namespace engine
