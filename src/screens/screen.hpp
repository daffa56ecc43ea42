// The screen state: the game is always on exactly one of these screens.
#pragma once

#include <cstdint>
#include <string>

namespace spirewalk::screens {

enum class Screen : std::uint8_t {
    Splash = 0,
    Loading = 1,
    Title = 2,
    Gameplay = 3,
    Pause = 4,
};

std::string to_string(Screen screen);

}  // namespace spirewalk::screens
