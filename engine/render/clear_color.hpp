// The colour the window is cleared to before the scene is drawn.
#pragma once

#include "engine/render/color.hpp"

namespace engine {

struct ClearColor {
    Color color = Color::srgb(0.17f, 0.17f, 0.17f);
};

}  // namespace engine
