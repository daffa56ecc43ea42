// The panel lines of the current and the highest floor.
#include "src/stats/systems/floor.hpp"

#include <string>

namespace spirewalk::stats::systems::floor {

// Copies floor numbers into two text lines of the panel. The current floor comes from an entity
// query and is written whenever the system runs, while the highest floor is a resource whose
// change flag decides whether its line is touched.
void update_floor_display(
    engine::Query<spirewalk::floor::components::Floor,
                  engine::With<spirewalk::floor::components::CurrentFloor>>
        current_floor,
    engine::Query<engine::Mut<engine::Text>, engine::With<components::FloorDisplay>> text) {
    const auto* floor = current_floor.single();
    // With no current floor to read, the line keeps its last text instead of showing a made-up
    // number.
    if (floor == nullptr) {
        return;
    }
    if (auto line = text.single()) {
        line->write().value = "Floor: " + std::to_string(floor->number);
    }
}

void update_highest_floor_display(
    engine::Res<spirewalk::floor::resources::HighestFloor> highest_floor,
    engine::Query<engine::Mut<engine::Text>, engine::With<components::HighestFloorDisplay>> text) {
    // Until the first change the line keeps the text it was spawned with.
    if (!highest_floor.is_changed()) {
        return;
    }
    if (auto line = text.single()) {
        line->write().value = "Highest Floor: " + std::to_string(highest_floor->number);
    }
}

}  // namespace spirewalk::stats::systems::floor
