// The gameplay set-up command that spawns floor 1.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::maze {

// Runs alone with the whole world on the first entry to the game of a run; what it spawns
// exists when it returns.
void spawn_level_command(engine::World& world);

}  // namespace spirewalk::maze
