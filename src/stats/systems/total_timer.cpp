// The total timer and its panel line.
#include "src/stats/systems/total_timer.hpp"

#include "src/stats/format_duration.hpp"

namespace spirewalk::stats::systems::total_timer {

// Adds each frame's delta to the run's stopwatch and shows the elapsed time. A floor change does
// not restart it; reset_timers does. The display is chained after the tick, so the current frame
// is already included.
void update_total_timer(engine::ResMut<resources::TotalTimer> total_timer,
                        engine::Res<engine::Time> time) {
    total_timer.write().timer.tick(time->delta());
}

void update_total_timer_display(
    engine::Query<engine::Mut<engine::Text>, engine::With<components::TotalTimerDisplay>> text,
    engine::Res<resources::TotalTimer> total_timer) {
    if (auto line = text.single()) {
        line->write().value = "Total Timer: " + format_duration(total_timer->timer.elapsed_secs());
    }
}

}  // namespace spirewalk::stats::systems::total_timer
