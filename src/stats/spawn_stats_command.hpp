// The gameplay set-up command that spawns the statistics panel.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::stats {

// Runs alone with the whole world on the first entry to the game of a run; what it spawns
// exists when it returns.
void spawn_stats_command(engine::World& world);

}  // namespace spirewalk::stats
