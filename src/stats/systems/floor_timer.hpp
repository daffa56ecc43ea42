// The floor timer: advanced every gameplay frame, restarted whenever the highest floor is marked
// changed, and the panel line that shows it.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/text.hpp"

#include "src/floor/resources.hpp"
#include "src/stats/components.hpp"
#include "src/stats/resources.hpp"

namespace spirewalk::stats::systems::floor_timer {

// The first run also restarts it, since `HighestFloor` then counts as changed.
void update_floor_timer(engine::ResMut<resources::FloorTimer> floor_timer,
                        engine::Res<engine::Time> time,
                        engine::Res<spirewalk::floor::resources::HighestFloor> highest_floor);

void update_floor_timer_display(
    engine::Query<engine::Mut<engine::Text>, engine::With<components::FloorTimerDisplay>> text,
    engine::Res<resources::FloorTimer> floor_timer);

}  // namespace spirewalk::stats::systems::floor_timer
