// The screens: the screen state and one plugin per screen.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::screens {

// Installs the screen state (starting on the splash screen) with scoped entities, then the
// gameplay, loading, splash, title and pause plugins in that order.
void plugin(engine::App& app);

}  // namespace spirewalk::screens
