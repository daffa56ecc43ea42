// The gameplay set-up command that spawns the player on the current floor's start tile.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::player {

// Exclusive: runs `spawn_player` once against the world and applies what it queued, so the
// player exists when it returns. Without a single current floor nothing is spawned.
void spawn_player_command(engine::World& world);

}  // namespace spirewalk::player
