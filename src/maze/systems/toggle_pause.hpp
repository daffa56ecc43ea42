// Hiding the walls while the game is paused.
#pragma once

#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/maze/components.hpp"
#include "src/screens/screen.hpp"

namespace spirewalk::maze::systems::toggle_pause {

// Gameplay: every wall follows its tile again; Pause: every wall hidden; other screens leave
// the walls as they are. Written on every run, also when the value stays.
void toggle_walls(
    engine::Query<engine::Mut<engine::Visibility>, engine::With<components::Wall>> walls,
    engine::Res<engine::State<screens::Screen>> screen);

}  // namespace spirewalk::maze::systems::toggle_pause
