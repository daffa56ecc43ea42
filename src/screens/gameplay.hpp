// The life of a gameplay run: set-up on entering the game from the title screen, pausing,
// tear-down on leaving for the title screen.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::screens::gameplay {

// On the root entity of every piece of a gameplay run's content.
struct GameplayElement {};

// Present while the current run has been set up; only its presence is ever tested.
struct GameplayInitialized {
    bool value = false;
};

void plugin(engine::App& app);

}  // namespace spirewalk::screens::gameplay
