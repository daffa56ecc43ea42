// Where the statistics systems run.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::stats::systems {

void plugin(engine::App& app);

}  // namespace spirewalk::stats::systems
