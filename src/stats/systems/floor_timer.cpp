// The floor timer and its panel line.
#include "src/stats/systems/floor_timer.hpp"

#include "src/stats/format_duration.hpp"

namespace spirewalk::stats::systems::floor_timer {

// Advances the floor stopwatch by the frame's delta and shows it as text. The tick comes before
// the reset, so a new floor starts at exactly 0; in the other order it would start with the delta
// of the frame that ended the last floor.
void update_floor_timer(engine::ResMut<resources::FloorTimer> floor_timer,
                        engine::Res<engine::Time> time,
                        engine::Res<spirewalk::floor::resources::HighestFloor> highest_floor) {
    engine::Timer& timer = floor_timer.write().timer;
    timer.tick(time->delta());
    if (highest_floor.is_changed()) {
        timer.reset();
    }
}

void update_floor_timer_display(
    engine::Query<engine::Mut<engine::Text>, engine::With<components::FloorTimerDisplay>> text,
    engine::Res<resources::FloorTimer> floor_timer) {
    if (auto line = text.single()) {
        line->write().value = "Floor Timer: " + format_duration(floor_timer->timer.elapsed_secs());
    }
}

}  // namespace spirewalk::stats::systems::floor_timer
