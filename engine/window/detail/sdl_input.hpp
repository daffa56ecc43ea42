// Translation of SDL key and button codes to the engine's; for window sources only.
#pragma once

#include <optional>

#include <SDL.h>

#include "engine/input/key_code.hpp"
#include "engine/input/mouse_button.hpp"

namespace engine::detail {

// The engine key at a physical key position, or none for keys the engine does not name.
std::optional<KeyCode> key_from_scancode(SDL_Scancode scancode);

MouseButton mouse_button_from_sdl(Uint8 button);

}  // namespace engine::detail
