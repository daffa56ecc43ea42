// The player's systems in their phases and order.
#include "src/player/systems/plugin.hpp"

#include "src/lib.hpp"
#include "src/player/assets.hpp"
#include "src/player/systems/input.hpp"
#include "src/player/systems/movement.hpp"
#include "src/player/systems/sound_effect.hpp"
#include "src/player/systems/toggle_pause.hpp"
#include "src/player/systems/vertical_transition.hpp"
#include "src/screens/screen.hpp"

namespace spirewalk::player::systems {

void plugin(engine::App& app) {
    using screens::Screen;
    // The chain makes a target given by the input visible to the sound and the movement in the
    // same frame, and an arrival visible to the input only in the next.
    app.add_systems(
        engine::Update,
        engine::systems(
            engine::SystemConfigs(input::player_input)
                .in_set(UpdatePhase::RecordInput)
                .named("spirewalk::player::systems::input::player_input"),
            engine::SystemConfigs(vertical_transition::handle_floor_transition)
                .in_set(UpdatePhase::RecordInput)
                .named("spirewalk::player::systems::vertical_transition::handle_floor_transition"),
            engine::SystemConfigs(sound_effect::play_movement_sound)
                .in_set(UpdatePhase::Update)
                .run_if(engine::resource_exists<assets::PlayerAssets>())
                .named("spirewalk::player::systems::sound_effect::play_movement_sound"),
            engine::SystemConfigs(movement::player_movement)
                .named("spirewalk::player::systems::movement::player_movement"))
            .chain()
            .run_if(engine::in_state(Screen::Gameplay)));
    app.add_systems(engine::Update,
                    engine::SystemConfigs(toggle_pause::toggle_player)
                        .run_if(engine::state_changed<Screen>())
                        .named("spirewalk::player::systems::toggle_pause::toggle_player"));
}

}  // namespace spirewalk::player::systems
