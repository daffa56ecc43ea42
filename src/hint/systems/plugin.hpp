// Where the hint systems run.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::hint::systems {

void plugin(engine::App& app);

}  // namespace spirewalk::hint::systems
