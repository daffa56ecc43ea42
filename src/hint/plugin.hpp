// Movement and interaction hints for a player who has stopped.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::hint {

// Registers `IdleTimer` for inspection and adds the hint systems.
void plugin(engine::App& app);

}  // namespace spirewalk::hint
