// What the world says about a sound: its player, how it plays, and the volume of all sound.
#pragma once

#include "engine/assets/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ecs/required.hpp"

namespace engine {

// What happens when a sound reaches its end.
enum class PlaybackMode {
    Once,     // stop; the entity keeps its components
    Loop,     // start again from the beginning
    Despawn,  // despawn the entity
    Remove,   // remove the audio components from the entity
};

struct PlaybackSettings {
    PlaybackMode mode = PlaybackMode::Once;
    // Linear gain, 1.0 is the source's own level.
    float volume = 1.0f;
    // Playback rate, 1.0 is the source's own speed (pitch follows).
    float speed = 1.0f;
    bool paused = false;

    static const PlaybackSettings ONCE;
    static const PlaybackSettings LOOP;
    static const PlaybackSettings DESPAWN;
    static const PlaybackSettings REMOVE;

    constexpr PlaybackSettings with_volume(float v) const {
        PlaybackSettings s = *this;
        s.volume = v;
        return s;
    }
    constexpr PlaybackSettings with_speed(float v) const {
        PlaybackSettings s = *this;
        s.speed = v;
        return s;
    }

    friend bool operator==(const PlaybackSettings&, const PlaybackSettings&) = default;
};

inline constexpr PlaybackSettings PlaybackSettings::ONCE{PlaybackMode::Once, 1.0f, 1.0f, false};
inline constexpr PlaybackSettings PlaybackSettings::LOOP{PlaybackMode::Loop, 1.0f, 1.0f, false};
inline constexpr PlaybackSettings PlaybackSettings::DESPAWN{PlaybackMode::Despawn, 1.0f, 1.0f,
                                                            false};
inline constexpr PlaybackSettings PlaybackSettings::REMOVE{PlaybackMode::Remove, 1.0f, 1.0f, false};

// Scales every sound played.
struct GlobalVolume {
    float volume = 1.0f;
};

// The sound an entity plays; an entity without its own settings plays it once.
struct AudioPlayer {
    using required = Require<PlaybackSettings>;
    Handle<AudioSource> source;
};

}  // namespace engine
