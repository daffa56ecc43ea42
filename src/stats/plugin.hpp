// The statistics of a run (score, floor and total timers) and the corner panel that shows them.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::stats {

// Installs the score and both timers (unless present) and adds the statistics systems.
void plugin(engine::App& app);

}  // namespace spirewalk::stats
