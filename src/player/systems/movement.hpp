// Walks the player in a straight line to the tile of its movement target and records the
// arrival.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "engine/transform/transform.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"

namespace spirewalk::player::systems::movement {

// Closer than this to the target centre, a step has arrived.
inline constexpr float kArrivalDistance = 0.01f;

// Moves every walking player toward its target at its own speed, never past it; the arrival
// (position set, target cleared) is recorded in the frame after the capsule reaches the centre.
void player_movement(
    engine::Res<engine::Time> time,
    engine::Query<engine::Mut<components::MovementTarget>, components::MovementSpeed,
                  engine::Mut<components::CurrentPosition>, engine::Mut<engine::Transform>,
                  engine::With<components::Player>>
        players,
    engine::Query<maze::components::MazeConfig, engine::With<floor::components::CurrentFloor>>
        floors);

}  // namespace spirewalk::player::systems::movement
