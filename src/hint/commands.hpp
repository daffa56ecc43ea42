// The gameplay set-up command that spawns the hint images and the inactivity timer.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::hint {

// Runs `spawn_hints` once on the world and applies its commands, so the three entities exist on
// return. Without `HintAssets` nothing is spawned and the engine warns.
void spawn_hint_command(engine::World& world);

}  // namespace spirewalk::hint
