// Preparing the floor that a transition request leads to.
#pragma once

#include "engine/ecs/ecs.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/floor/resources.hpp"
#include "src/maze/components.hpp"

namespace spirewalk::floor::systems::spawn {

// For each request while the current floor stands still: raises `HighestFloor` to the target
// (marking it changed every time) and queues the spawn of the target floor, one ring larger
// and starting where the current floor ends; that command does nothing when the floor exists.
// A descent request on floor 1 ends the run, leaving later requests for the next run.
void spawn_floor(
    engine::Commands commands,
    engine::Query<engine::Mut<components::Floor>, maze::components::MazeConfig,
                  engine::With<components::CurrentFloor>, engine::Without<components::FloorYTarget>>
        current,
    engine::EventReader<events::TransitionFloor> transitions,
    engine::ResMut<resources::HighestFloor> highest);

}  // namespace spirewalk::floor::systems::spawn
