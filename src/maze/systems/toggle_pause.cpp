// Wall visibility by screen.
#include "src/maze/systems/toggle_pause.hpp"

namespace spirewalk::maze::systems::toggle_pause {

// Derives one visibility from the current screen and then writes that same value to all walls in a
// single pass.
void toggle_walls(
    engine::Query<engine::Mut<engine::Visibility>, engine::With<components::Wall>> walls,
    engine::Res<engine::State<screens::Screen>> screen) {
    engine::Visibility value = engine::Visibility::Inherited;
    switch (screen->value) {
        case screens::Screen::Gameplay:
            value = engine::Visibility::Inherited;
            break;
        case screens::Screen::Pause:
            value = engine::Visibility::Hidden;
            break;
        default:
            // Returning instead of breaking skips the loop, so the initial Inherited never reaches
            // the walls on other screens.
            return;
    }
    for (engine::Mut<engine::Visibility> visibility : walls) {
        visibility.set(value);
    }
}

}  // namespace spirewalk::maze::systems::toggle_pause
