// The maze module's systems.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::maze::systems {

// Adds `toggle_walls` to the per-frame update, run in the frames in which the screen changed.
void plugin(engine::App& app);

}  // namespace spirewalk::maze::systems
