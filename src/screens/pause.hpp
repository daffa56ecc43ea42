// The pause screen: the paused overlay over the running game.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::screens::pause {

void plugin(engine::App& app);

}  // namespace spirewalk::screens::pause
