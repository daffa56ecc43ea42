// Clears the statistics when a run begins.
#pragma once

#include "engine/ecs/ecs.hpp"

#include "src/stats/resources.hpp"

namespace spirewalk::stats::systems::reset {

void reset_timers(engine::ResMut<resources::FloorTimer> floor_timer,
                  engine::ResMut<resources::TotalTimer> total_timer,
                  engine::ResMut<resources::Score> score);

}  // namespace spirewalk::stats::systems::reset
