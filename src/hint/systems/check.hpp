// Shows the movement hint after 3 s without movement, and the interaction hint while the player
// also stands on a tile where E does something; hides both as soon as anything moves.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/floor/components.hpp"
#include "src/hint/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"

namespace spirewalk::hint::systems::check {

// The queries of `check_player_hints`, in its parameter order.
using IdleTimerQuery = engine::Query<engine::Mut<components::IdleTimer>>;
using PlayerQuery =
    engine::Query<player::components::CurrentPosition, player::components::MovementTarget,
                  engine::With<player::components::Player>>;
using MovingFloorQuery = engine::Query<engine::Has<floor::components::FloorYTarget>>;
using CurrentFloorQuery = engine::Query<maze::components::MazeConfig, floor::components::Floor,
                                        engine::With<floor::components::CurrentFloor>>;
using HintQuery = engine::Query<engine::Mut<engine::Visibility>, components::Hint>;

// Makes every image of kind `hint` visible or hidden; images of the other kind are untouched.
void set_hint_visibility(HintQuery& hints, components::Hint hint, bool visible);

void check_player_hints(IdleTimerQuery idle_timer, PlayerQuery player,
                        MovingFloorQuery moving_floors, CurrentFloorQuery current_floor,
                        HintQuery hints, engine::Res<engine::Time> time);

}  // namespace spirewalk::hint::systems::check
