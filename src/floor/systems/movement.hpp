// Starting a floor transition and moving the floors to their new heights.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "engine/transform/transform.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"

namespace spirewalk::floor::systems::movement {

// How far apart two neighbouring floors are.
inline constexpr float kFloorSpacing = 200.0f;
// Closer than this to its target, a floor has arrived.
inline constexpr float kArrivalDistance = 0.01f;
// The floors' speed when there is no single player to take it from.
inline constexpr float kDefaultSpeed = 100.0f;

// While the tower is at rest, takes the first request whose target floor exists: every floor
// gets a target 200 lower (ascent) or higher (descent), and `CurrentFloor` moves to the target
// floor. At most one transition starts per run; requests without a target floor, or that would
// stay on the current one, are dropped.
void handle_floor_transition_events(
    engine::Commands commands,
    engine::Query<engine::Entity, engine::Transform, components::Floor,
                  engine::Opt<components::FloorYTarget>, engine::With<maze::components::HexMaze>>
        floors,
    engine::Query<engine::Entity, components::Floor, engine::With<components::CurrentFloor>>
        current,
    engine::EventReader<events::TransitionFloor> transitions);

// Moves every floor with a target toward it at the player's speed; a floor already there is
// set onto it exactly and loses its target.
void move_floors(
    engine::Commands commands,
    engine::Query<engine::Entity, engine::Mut<engine::Transform>, components::FloorYTarget,
                  maze::components::MazeConfig, engine::Has<components::CurrentFloor>>
        floors,
    engine::Query<player::components::MovementSpeed, engine::With<player::components::Player>>
        players,
    engine::Res<engine::Time> time);

}  // namespace spirewalk::floor::systems::movement
