// The steps of drawing a frame in the `Render` schedule, chained in this order.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class RenderSet : std::uint8_t {
    Prepare,   // upload changed meshes and materials, begin the frame (clear)
    Opaque3d,  // the 3D scene from the camera
    Ui,        // the interface, over the scene
    Present,   // end the frame, take requested screenshots, swap
};

// Present while a frame is being drawn with a current GL context (between Prepare and Present);
// absent when there is no window or the window is minimised.
struct RenderFrame {
    glm::uvec2 target_size{0u, 0u};  // physical pixels
};

}  // namespace engine
