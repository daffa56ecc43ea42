// Choosing and spawning step sounds.
#include "src/player/systems/sound_effect.hpp"

#include <cstdint>
#include <utility>

#include "engine/audio/playback.hpp"
#include "gridloom/rng.hpp"

namespace spirewalk::player::systems::sound_effect {

namespace detail {

// A one-shot sound entity that despawns itself when the sound ends. The game's shared
// sound-effect recipe replaces this at integration.
void spawn_step_sound(engine::Commands& commands, engine::Handle<engine::AudioSource> sound) {
    commands.spawn(engine::AudioPlayer{std::move(sound)}, engine::PlaybackSettings::DESPAWN);
}

}  // namespace detail

void play_movement_sound(
    engine::Commands commands, engine::Res<assets::PlayerAssets> player_assets,
    engine::Query<components::MovementTarget, engine::Changed<components::MovementTarget>,
                  engine::With<components::Player>>
        targets) {
    const auto& steps = player_assets->steps;
    for (const components::MovementTarget& target : targets) {
        if (!target.target || steps.empty()) {
            continue;
        }
        const std::uint32_t index = gridloom::rng::draw_below(
            gridloom::rng::thread_rng(), static_cast<std::uint32_t>(steps.size()));
        detail::spawn_step_sound(commands, steps[index]);
    }
}

}  // namespace spirewalk::player::systems::sound_effect
