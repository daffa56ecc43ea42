// The total timer of a run, advanced every gameplay frame, and the panel line that shows it.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/text.hpp"

#include "src/stats/components.hpp"
#include "src/stats/resources.hpp"

namespace spirewalk::stats::systems::total_timer {

void update_total_timer(engine::ResMut<resources::TotalTimer> total_timer,
                        engine::Res<engine::Time> time);

void update_total_timer_display(
    engine::Query<engine::Mut<engine::Text>, engine::With<components::TotalTimerDisplay>> text,
    engine::Res<resources::TotalTimer> total_timer);

}  // namespace spirewalk::stats::systems::total_timer
