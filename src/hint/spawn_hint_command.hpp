// The gameplay set-up command that spawns the hint images and the inactivity timer.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::hint {

// Runs alone with the whole world on the first entry to the game of a run; what it spawns
// exists when it returns.
void spawn_hint_command(engine::World& world);

}  // namespace spirewalk::hint
