// The gameplay set-up command that builds the statistics panel.
#pragma once

#include "engine/ecs/world.hpp"

namespace spirewalk::stats {

// Runs `spawn_stats` once on the world and applies its commands, so the panel exists on return.
void spawn_stats_command(engine::World& world);

}  // namespace spirewalk::stats
