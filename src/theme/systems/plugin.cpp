// The theme's systems plugin.
#include "src/theme/systems/plugin.hpp"

#include "src/theme/assets.hpp"
#include "src/theme/systems/button.hpp"

namespace spirewalk::theme::systems {

void plugin(engine::App& app) {
    // One condition for the three: no button can act before its sounds are there.
    app.add_systems(
        engine::Update,
        engine::systems(
            engine::SystemConfigs(button::trigger_on_press)
                .named("spirewalk::theme::systems::button::trigger_on_press"),
            engine::SystemConfigs(button::apply_interaction_palette)
                .named("spirewalk::theme::systems::button::apply_interaction_palette"),
            engine::SystemConfigs(button::trigger_interaction_sound_effect)
                .named("spirewalk::theme::systems::button::trigger_interaction_sound_effect"))
            .run_if(engine::resource_exists<assets::InteractionAssets>()));
}

}  // namespace spirewalk::theme::systems
