// Step sounds: one random step sound for every new movement target.
#pragma once

#include "engine/ecs/ecs.hpp"

#include "src/player/assets.hpp"
#include "src/player/components.hpp"

namespace spirewalk::player::systems::sound_effect {

// Plays a random step from the collection for each player whose target was set since the last
// run; clearing the target on arrival plays nothing.
void play_movement_sound(
    engine::Commands commands, engine::Res<assets::PlayerAssets> player_assets,
    engine::Query<components::MovementTarget, engine::Changed<components::MovementTarget>,
                  engine::With<components::Player>>
        targets);

}  // namespace spirewalk::player::systems::sound_effect
