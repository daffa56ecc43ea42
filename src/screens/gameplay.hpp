// The life of a gameplay run: set-up on entering the game from the title screen, pausing,
// tear-down on leaving for the title screen.
#pragma once

#include "engine/app/app.hpp"

#include "src/screens/screen.hpp"

namespace spirewalk::screens::gameplay {

// On the root entity of every piece of a gameplay run's content.
struct GameplayElement {};

// Present while the current run has been set up; only its presence is ever tested.
struct GameplayInitialized {
    bool value = false;
};

// On any screen but Gameplay and Pause, despawns every gameplay element with its descendants.
void cleanup_game(engine::Commands commands,
                  engine::Query<engine::Entity, engine::With<GameplayElement>> elements,
                  engine::Res<engine::State<Screen>> screen);

// Asks for the pause screen.
void pause_game(engine::ResMut<engine::NextState<Screen>> next);

// Re-arms the set-up for the next run.
void reset_gameplay_state(engine::Commands commands);

// Records that this run is set up. Queued, so the set-up's guard of the same entry never sees
// it.
void mark_gameplay_initialized(engine::Commands commands);

// Registers the run's lifecycle with the set-up commands of the maze, player, hint and
// statistics modules.
void plugin(engine::App& app);

namespace detail {
// The lifecycle with the given set-up commands, chained in order under the run's guard.
void add_lifecycle(engine::App& app, engine::SystemConfigs setup_commands);
}  // namespace detail

}  // namespace spirewalk::screens::gameplay
