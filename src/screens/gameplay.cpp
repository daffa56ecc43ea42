// Set-up, pause and tear-down of a gameplay run.
#include "src/screens/gameplay.hpp"

#include <utility>

#include "engine/input/conditions.hpp"
#include "engine/input/key_code.hpp"

#include "src/hint/commands.hpp"
#include "src/maze/commands.hpp"
#include "src/player/commands.hpp"
#include "src/stats/commands.hpp"

namespace spirewalk::screens::gameplay {

void cleanup_game(engine::Commands commands,
                  engine::Query<engine::Entity, engine::With<GameplayElement>> elements,
                  engine::Res<engine::State<Screen>> screen) {
    // The run survives pausing and resuming; every other screen ends it.
    if (screen->value == Screen::Gameplay || screen->value == Screen::Pause) {
        return;
    }
    for (engine::Entity entity : elements) {
        commands.entity(entity).despawn_recursive();
    }
}

void pause_game(engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Pause);
}

void reset_gameplay_state(engine::Commands commands) {
    commands.remove_resource<GameplayInitialized>();
}

void mark_gameplay_initialized(engine::Commands commands) {
    commands.insert_resource(GameplayInitialized{true});
}

namespace detail {

void add_lifecycle(engine::App& app, engine::SystemConfigs setup_commands) {
    app.init_resource<GameplayInitialized>();
    // One guard for the whole chain: all the set-up commands run, or none. The chain comes
    // first in the enter schedule, so its guard is tested before the mark below is queued.
    app.add_systems(
        engine::OnEnter(Screen::Gameplay),
        std::move(setup_commands.chain().run_if(!engine::resource_exists<GameplayInitialized>())));
    app.add_systems(engine::OnEnter(Screen::Gameplay), mark_gameplay_initialized);
    app.add_systems(engine::Update,
                    engine::SystemConfigs(cleanup_game).run_if(engine::state_changed<Screen>()));
    app.add_systems(engine::OnEnter(Screen::Title), reset_gameplay_state);
    app.add_systems(engine::Update,
                    engine::SystemConfigs(pause_game)
                        .run_if(engine::in_state(Screen::Gameplay) &&
                                engine::input_just_pressed(engine::KeyCode::Escape)));
}

}  // namespace detail

void plugin(engine::App& app) {
    detail::add_lifecycle(app,
                          engine::systems(maze::spawn_level_command, player::spawn_player_command,
                                          hint::spawn_hint_command, stats::spawn_stats_command));
}

}  // namespace spirewalk::screens::gameplay
