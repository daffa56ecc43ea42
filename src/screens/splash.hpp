// The splash screen: the splash image fading in and out.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::screens::splash {

void plugin(engine::App& app);

}  // namespace spirewalk::screens::splash
