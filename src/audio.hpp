// Sound effects: every sound the game plays is a short-lived entity that plays its sound once
// and despawns itself when the sound has finished.
#pragma once

#include "engine/assets/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ecs/commands.hpp"

namespace spirewalk::audio {

// Marks a sound-effect entity.
struct SoundEffect {};

// Queues the spawn of a top-level sound-effect entity playing `sound` at volume 1.0, despawned
// when it ends: `AudioPlayer`, `PlaybackSettings::DESPAWN` and `SoundEffect`, nothing else.
engine::EntityCommands spawn_sound_effect(engine::Commands& commands,
                                          const engine::Handle<engine::AudioSource>& sound);

}  // namespace spirewalk::audio
