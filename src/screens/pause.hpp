// The pause screen: the paused overlay over the running game.
#pragma once

#include "engine/app/app.hpp"

#include "src/screens/screen.hpp"
#include "src/theme/events.hpp"

namespace spirewalk::screens::pause {

// The dimming veil with the header "Paused" above the "Continue" and "Exit" buttons, scoped to
// the pause screen.
void spawn_pause_overlay(engine::Commands commands);
// Asks for the gameplay screen (Escape).
void return_to_game(engine::ResMut<engine::NextState<Screen>> next);
// "Continue": asks for the gameplay screen.
void return_to_game_trigger(engine::Trigger<theme::events::OnPress> trigger,
                            engine::ResMut<engine::NextState<Screen>> next);
// "Exit": asks for the title screen.
void return_to_title_screen_trigger(engine::Trigger<theme::events::OnPress> trigger,
                                    engine::ResMut<engine::NextState<Screen>> next);

void plugin(engine::App& app);

}  // namespace spirewalk::screens::pause
