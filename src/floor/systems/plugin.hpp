// The floor systems, chained in the per-frame update while the game is played.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::floor::systems {

// `spawn_floor`, `despawn_floor`, `handle_floor_transition_events`, `move_floors` and
// `hide_upper_floors`, in that order, on the Gameplay screen only.
void plugin(engine::App& app);

}  // namespace spirewalk::floor::systems
