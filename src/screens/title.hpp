// The title screen: the title header with its Play and Quit buttons.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::screens::title {

void plugin(engine::App& app);

}  // namespace spirewalk::screens::title
