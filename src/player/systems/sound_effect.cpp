// Choosing and spawning step sounds.
#include "src/player/systems/sound_effect.hpp"

#include <cstdint>
#include <utility>

#include "gridloom/rng.hpp"

#include "src/audio.hpp"

namespace spirewalk::player::systems::sound_effect {

// Reacts to changed movement targets by drawing a random step handle and queuing its sound through
// the commands.
void play_movement_sound(
    engine::Commands commands, engine::Res<assets::PlayerAssets> player_assets,
    engine::Query<components::MovementTarget, engine::Changed<components::MovementTarget>,
                  engine::With<components::Player>>
        targets) {
    const auto& steps = player_assets->steps;
    for (const components::MovementTarget& target : targets) {
        // An arrival also changes the target, but leaves it empty. The second test keeps the draw
        // from getting a bound of zero.
        if (!target.target || steps.empty()) {
            continue;
        }
        // Four steps give an index from 0 to 3; draws are independent, so a sound can repeat.
        const std::uint32_t index = gridloom::rng::draw_below(
            gridloom::rng::thread_rng(), static_cast<std::uint32_t>(steps.size()));
        audio::spawn_sound_effect(commands, steps[index]);
    }
}

}  // namespace spirewalk::player::systems::sound_effect
