// The theme's systems.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::theme::systems {

// The three button systems in the per-frame update, on every screen, once the button sounds
// have loaded.
void plugin(engine::App& app);

}  // namespace spirewalk::theme::systems
