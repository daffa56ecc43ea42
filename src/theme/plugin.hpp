// The interface theme: button colours, sounds and press events.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::theme {

// Registers `InteractionPalette` for inspection, the button sounds as an asset collection, and
// the theme's systems. Needs the asset tracking plugin first.
void plugin(engine::App& app);

}  // namespace spirewalk::theme
