// What the rest of the game knows about a floor: its number, whether the player is on it, and
// the height it is moving to.
#pragma once

#include <cstdint>

#include "engine/ecs/required.hpp"

namespace spirewalk::floor::components {

// The floor's number, 1 to 255, on every floor root.
struct Floor {
    std::uint8_t number = 1;
    friend bool operator==(const Floor&, const Floor&) = default;
};

// Marks the floor the player is on.
struct CurrentFloor {
    using required = engine::Require<Floor>;
};

// The world height a floor root is moving to; removed on arrival.
struct FloorYTarget {
    using required = engine::Require<Floor>;
    float y = 0.0f;
};

}  // namespace spirewalk::floor::components
