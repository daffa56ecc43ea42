// The player's components: the marker, its tile, the tile it walks to and its speed.
#pragma once

#include <optional>

#include "engine/ecs/required.hpp"
#include "engine/reflect/builder.hpp"
#include "gridloom/hex.hpp"

namespace spirewalk::player::components {

// The tile the player last arrived at.
struct CurrentPosition {
    gridloom::HexCoord position{0, 0};
    friend bool operator==(const CurrentPosition&, const CurrentPosition&) = default;
};

// The neighbouring tile the player is walking to; none while standing.
struct MovementTarget {
    std::optional<gridloom::HexCoord> target;
    friend bool operator==(const MovementTarget&, const MovementTarget&) = default;
};

// Walking speed in world units per second; the floors move at the same speed.
struct MovementSpeed {
    float speed = 100.0f;
};

// Marks the player entity.
struct Player {
    using required = engine::Require<CurrentPosition, MovementSpeed, MovementTarget>;
};

}  // namespace spirewalk::player::components

// The marker is known to inspection tools as a component without fields.
template <>
struct engine::Reflect<spirewalk::player::components::Player> {
    static TypeInfo info() {
        return StructInfo::of<spirewalk::player::components::Player>(
                   "spirewalk::player::components::Player")
            .component();
    }
};
