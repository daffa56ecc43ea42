// Hiding the player while the game is paused.
#pragma once

#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/player/components.hpp"
#include "src/screens/screen.hpp"

namespace spirewalk::player::systems::toggle_pause {

// Gameplay shows every player, Pause hides it; other screens leave its visibility alone.
void toggle_player(
    engine::Query<engine::Mut<engine::Visibility>, engine::With<components::Player>> players,
    engine::Res<engine::State<screens::Screen>> screen);

}  // namespace spirewalk::player::systems::toggle_pause
