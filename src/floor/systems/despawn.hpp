// A place in the floor chain for removing floors; nothing removes one during a run.
#pragma once

#include "engine/ecs/ecs.hpp"

namespace spirewalk::floor::systems::despawn {

// Does nothing; its place in the chain keeps the command sync points around it.
void despawn_floor(engine::Commands commands);

}  // namespace spirewalk::floor::systems::despawn
