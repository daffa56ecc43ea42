// Where the player's systems run in the frame.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::player::systems {

// In `Update`, on the Gameplay screen only: input, the floor-change key, the step sound (once
// the step sounds are loaded) and movement, chained in that order; and the pause visibility
// on every screen change.
void plugin(engine::App& app);

}  // namespace spirewalk::player::systems
