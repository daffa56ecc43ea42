// The tower of floors: the transition event, the highest floor reached, and the floor systems.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::floor {

// Registers `TransitionFloor`, sets `HighestFloor` to 1 and adds the floor systems.
void plugin(engine::App& app);

}  // namespace spirewalk::floor
