// Builds the statistics panel: the root with its five text lines.
#pragma once

#include "engine/ecs/ecs.hpp"

namespace spirewalk::stats::systems::spawn {

void spawn_stats(engine::Commands commands);

}  // namespace spirewalk::stats::systems::spawn
