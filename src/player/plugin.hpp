// The player module: its inspectable marker, its step sounds and its systems.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::player {

// Registers `Player` for inspection, the step-sound collection with asset tracking (whose
// plugin must come first) and the player's systems.
void plugin(engine::App& app);

}  // namespace spirewalk::player
