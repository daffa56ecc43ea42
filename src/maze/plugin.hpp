// The maze world: per-floor configuration, the shared sizes, and the spawning of floors.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::maze {

// Inserts `GlobalMazeConfig` with its defaults (unless present) and adds the maze systems.
void plugin(engine::App& app);

}  // namespace spirewalk::maze
