// A request to go one floor up or down.
#pragma once

#include <cstdint>

namespace spirewalk::floor::events {

enum class TransitionFloor : std::uint8_t {
    Ascend = 0,
    Descend = 1,
};

}  // namespace spirewalk::floor::events
