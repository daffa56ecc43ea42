// What a button does when its interaction state changes: its press event, its colour, its sound.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"

#include "src/theme/assets.hpp"
#include "src/theme/components.hpp"

namespace spirewalk::theme::systems::button {

// Triggers `OnPress` on each button that has just become pressed.
void trigger_on_press(
    engine::Commands commands,
    engine::Query<engine::Entity, engine::Interaction, engine::Changed<engine::Interaction>>
        interactions);

// Gives each button whose state changed the background colour of its palette for that state.
void apply_interaction_palette(
    engine::Query<engine::Interaction, components::InteractionPalette,
                  engine::Mut<engine::BackgroundColor>, engine::Changed<engine::Interaction>>
        palettes);

// Plays the hover sound when a button becomes hovered and the press sound when it becomes
// pressed.
void trigger_interaction_sound_effect(
    engine::Commands commands, engine::Res<assets::InteractionAssets> interaction_assets,
    engine::Query<engine::Interaction, engine::Changed<engine::Interaction>> interactions);

}  // namespace spirewalk::theme::systems::button
