// The gameplay set-up command that spawns the player on floor 1's start tile.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::player {

// Runs alone with the whole world on the first entry to the game of a run; what it spawns
// exists when it returns.
void spawn_player_command(engine::World& world);

}  // namespace spirewalk::player
