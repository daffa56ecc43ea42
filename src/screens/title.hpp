// The title screen: the title header with its Play and Quit buttons.
#pragma once

#include "engine/app/app.hpp"

#include "src/screens/screen.hpp"
#include "src/theme/events.hpp"

namespace spirewalk::screens::title {

// The header "Spirewalk" above the "Play" and "Quit" buttons, scoped to the title screen.
void spawn_title_screen(engine::Commands commands);
// "Play": asks for the gameplay screen.
void enter_gameplay_screen(engine::Trigger<theme::events::OnPress> trigger,
                           engine::ResMut<engine::NextState<Screen>> next);
// "Quit": ends the application with success.
void exit_app(engine::Trigger<theme::events::OnPress> trigger,
              engine::EventWriter<engine::AppExit> exit);

void plugin(engine::App& app);

}  // namespace spirewalk::screens::title
