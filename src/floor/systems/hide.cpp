// Visibility of the floors by their number.
#include "src/floor/systems/hide.hpp"

namespace spirewalk::floor::systems::hide {

// Shows or hides each floor by comparing its number with the current floor's: on floor 3, floor 4
// is hidden and floors 1 to 3 are visible.
void hide_upper_floors(
    engine::Query<engine::Mut<engine::Visibility>, components::Floor> floors,
    engine::Query<components::Floor, engine::With<components::CurrentFloor>> current) {
    const components::Floor* on = current.single();
    // Without a single current floor, visibilities stay as they were.
    if (on == nullptr) {
        return;
    }
    for (auto [visibility, floor] : floors) {
        visibility.set(floor.number > on->number ? engine::Visibility::Hidden
                                                 : engine::Visibility::Visible);
    }
}

}  // namespace spirewalk::floor::systems::hide
