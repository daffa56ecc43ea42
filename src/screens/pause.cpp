// The pause screen: the paused overlay over the running game.
#include "src/screens/pause.hpp"

#include "engine/input/conditions.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/node.hpp"

#include "src/theme/palette/rose_pine.hpp"
#include "src/theme/widgets.hpp"

namespace spirewalk::screens::pause {

// Builds the pause overlay on entering Pause and offers two ways out, both of which only set the
// next screen. Going back to Gameplay finds GameplayInitialized still present, so the run
// continues without a second set-up. Going to Title lets the gameplay module despawn the run and
// re-arm its set-up. The overlay needs no clean-up here because its root is scoped to the screen.
void spawn_pause_overlay(engine::Commands commands) {
    using theme::palette::rose_pine::PaletteColor;
    // Half transparent, so the frozen game stays visible behind the overlay.
    const engine::Color veil =
        theme::palette::rose_pine::color(PaletteColor::Muted).with_alpha(0.5f);
    theme::widgets::ui_root(commands)
        .insert(engine::StateScoped<Screen>{Screen::Pause}, engine::BackgroundColor{veil})
        .with_children([](engine::ChildBuilder& children) {
            engine::Node lifted;
            // The offset shifts the header 100 px up without changing the space it takes in the
            // column, so the buttons do not move with it.
            lifted.bottom = engine::px(100.0f);
            children.spawn(lifted).with_children(
                [](engine::ChildBuilder& line) { theme::widgets::header(line, "Paused"); });
            // The observer is attached to this one button, so its handler needs no check of which
            // button was pressed.
            theme::widgets::button(children, "Continue").observe(return_to_game_trigger);
            theme::widgets::button(children, "Exit").observe(return_to_title_screen_trigger);
        });
}

void return_to_game(engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Gameplay);
}

void return_to_game_trigger(engine::Trigger<theme::events::OnPress> /*trigger*/,
                            engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Gameplay);
}

void return_to_title_screen_trigger(engine::Trigger<theme::events::OnPress> /*trigger*/,
                                    engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Title);
}

void plugin(engine::App& app) {
    app.add_systems(engine::OnEnter(Screen::Pause),
                    engine::SystemConfigs(spawn_pause_overlay)
                        .named("spirewalk::screens::pause::spawn_pause_overlay"));
    // Gameplay's pause_game reacts to the same key. The in_state test keeps the two apart, so
    // Escape resumes here and pauses there.
    app.add_systems(engine::Update, engine::SystemConfigs(return_to_game)
                                        .run_if(engine::in_state(Screen::Pause) &&
                                                engine::input_just_pressed(engine::KeyCode::Escape))
                                        .named("spirewalk::screens::pause::return_to_game"));
}

}  // namespace spirewalk::screens::pause
