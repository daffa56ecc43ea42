// Mouse buttons; every button beyond the usual five reports as Other.
#pragma once

#include <cstdint>

namespace engine {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward, Other };

}  // namespace engine
