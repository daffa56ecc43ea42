// Player visibility on screen changes.
#include "src/player/systems/toggle_pause.hpp"

namespace spirewalk::player::systems::toggle_pause {

// Turns the current screen into one visibility value and writes it to each player, so a pause
// changes only whether the player is drawn and leaves the entity and its other components in
// place.
void toggle_player(
    engine::Query<engine::Mut<engine::Visibility>, engine::With<components::Player>> players,
    engine::Res<engine::State<screens::Screen>> screen) {
    engine::Visibility shown = engine::Visibility::Inherited;
    switch (screen->value) {
        case screens::Screen::Gameplay:
            shown = engine::Visibility::Visible;
            break;
        case screens::Screen::Pause:
            shown = engine::Visibility::Hidden;
            break;
        default:
            // Returning before the loop means the initial Inherited is never written to a player.
            return;
    }
    for (auto visibility : players) {
        visibility.set(shown);
    }
}

}  // namespace spirewalk::player::systems::toggle_pause
