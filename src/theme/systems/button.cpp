// The button systems.
#include "src/theme/systems/button.hpp"

#include "src/audio.hpp"
#include "src/theme/events.hpp"

namespace spirewalk::theme::systems::button {

// Reacts to interaction changes in three independent systems: one raises the press event, one
// repaints the background and one plays a sound. All three filter on a changed Interaction, so a
// button held down acts once and not on every frame.
void trigger_on_press(
    engine::Commands commands,
    engine::Query<engine::Entity, engine::Interaction, engine::Changed<engine::Interaction>>
        interactions) {
    for (auto [entity, interaction] : interactions) {
        if (interaction == engine::Interaction::Pressed) {
            commands.trigger_targets(events::OnPress{}, entity);
        }
    }
}

// Entities without a palette or a background colour are not matched and keep their look. Editing a
// palette alone repaints nothing until the next interaction change.
void apply_interaction_palette(
    engine::Query<engine::Interaction, components::InteractionPalette,
                  engine::Mut<engine::BackgroundColor>, engine::Changed<engine::Interaction>>
        palettes) {
    for (auto [interaction, palette, background] : palettes) {
        switch (interaction) {
            case engine::Interaction::None:
                background.write().color = palette.none;
                break;
            case engine::Interaction::Hovered:
                background.write().color = palette.hovered;
                break;
            case engine::Interaction::Pressed:
                background.write().color = palette.pressed;
                break;
        }
    }
}

// The query asks for neither a palette nor a button marker, so other entities with an Interaction
// make these sounds too.
void trigger_interaction_sound_effect(
    engine::Commands commands, engine::Res<assets::InteractionAssets> interaction_assets,
    engine::Query<engine::Interaction, engine::Changed<engine::Interaction>> interactions) {
    for (const engine::Interaction interaction : interactions) {
        // The previous state is not looked at: going from Pressed back to Hovered also plays the
        // hover sound. A change to None is silent.
        if (interaction == engine::Interaction::Hovered) {
            audio::spawn_sound_effect(commands, interaction_assets->hover);
        } else if (interaction == engine::Interaction::Pressed) {
            audio::spawn_sound_effect(commands, interaction_assets->press);
        }
    }
}

}  // namespace spirewalk::theme::systems::button
