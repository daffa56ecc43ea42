// Clears the statistics when a run begins.
#include "src/stats/systems/reset.hpp"

namespace spirewalk::stats::systems::reset {

void reset_timers(engine::ResMut<resources::FloorTimer> floor_timer,
                  engine::ResMut<resources::TotalTimer> total_timer,
                  engine::ResMut<resources::Score> score) {
    floor_timer.write().timer.reset();
    total_timer.write().timer.reset();
    score.write().value = 0;
}

}  // namespace spirewalk::stats::systems::reset
