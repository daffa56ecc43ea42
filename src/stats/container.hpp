// The root of the statistics panel: a column in the top-right corner, lines pushed right.
#pragma once

#include "engine/ecs/ecs.hpp"

namespace spirewalk::stats {

// Queues the root, named "Stats Root", and hands back its commands for components and children.
engine::EntityCommands stats_container(engine::Commands& commands);

}  // namespace spirewalk::stats
