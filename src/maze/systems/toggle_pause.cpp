// Wall visibility by screen.
#include "src/maze/systems/toggle_pause.hpp"

#include <optional>

namespace spirewalk::maze::systems::toggle_pause {

void toggle_walls(
    engine::Query<engine::Mut<engine::Visibility>, engine::With<components::Wall>> walls,
    engine::Res<engine::State<screens::Screen>> screen) {
    std::optional<engine::Visibility> value;
    switch (screen->value) {
        case screens::Screen::Gameplay:
            value = engine::Visibility::Inherited;
            break;
        case screens::Screen::Pause:
            value = engine::Visibility::Hidden;
            break;
        default:
            break;
    }
    // Every wall is written on every run, also where its value stays, so that the change marks
    // follow the screen changes alike.
    for (engine::Mut<engine::Visibility> visibility : walls) {
        if (value) {
            visibility.set(*value);
        } else {
            visibility.write();
        }
    }
}

}  // namespace spirewalk::maze::systems::toggle_pause
