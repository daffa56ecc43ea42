// The loading screen: a label until every asset collection has loaded.
#pragma once

#include "engine/app/app.hpp"

#include "src/screens/screen.hpp"

namespace spirewalk::screens::loading {

// "Loading..." in the middle of the window, scoped to the loading screen.
void spawn_loading_screen(engine::Commands commands);
// Asks for the title screen.
void continue_to_title_screen(engine::ResMut<engine::NextState<Screen>> next);

// The loading screen, and the move to the title screen once the button sounds, step sounds and
// hint images have all loaded.
void plugin(engine::App& app);

}  // namespace spirewalk::screens::loading
