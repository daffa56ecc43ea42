// The one recipe for a sound-effect entity.
#include "src/audio.hpp"

#include "engine/audio/playback.hpp"

namespace spirewalk::audio {

engine::EntityCommands spawn_sound_effect(engine::Commands& commands,
                                          const engine::Handle<engine::AudioSource>& sound) {
    return commands.spawn(engine::AudioPlayer{sound}, engine::PlaybackSettings::DESPAWN,
                          SoundEffect{});
}

}  // namespace spirewalk::audio
