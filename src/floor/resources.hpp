// The highest floor a transition request has asked for since the application started.
#pragma once

#include <cstdint>

namespace spirewalk::floor::resources {

struct HighestFloor {
    std::uint8_t number = 1;
};

}  // namespace spirewalk::floor::resources
