// Hiding the floors above the one the player is on.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/floor/components.hpp"

namespace spirewalk::floor::systems::hide {

// Every floor above the current one hidden, every other visible; written on every run.
void hide_upper_floors(
    engine::Query<engine::Mut<engine::Visibility>, components::Floor> floors,
    engine::Query<components::Floor, engine::With<components::CurrentFloor>> current);

}  // namespace spirewalk::floor::systems::hide
