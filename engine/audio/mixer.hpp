// The mixer: the sounds now playing, mixed into an output buffer. `mix` is called from the audio
// device's thread, everything else from the game's; they share one mutex, held only for short
// bookkeeping on the game's side, and the mixing thread neither allocates nor frees sample data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_source.hpp"

namespace engine {

struct SoundId {
    std::uint64_t value = 0;
    friend bool operator==(const SoundId&, const SoundId&) = default;
};

class Mixer {
  public:
    Mixer();

    // Starts a sound (held still from the start when `paused`). A source without frames,
    // channels or rate finishes at the next mix.
    SoundId play(std::shared_ptr<const AudioSource> source, float volume, float speed, bool looping,
                 bool paused = false);
    // Ends a sound at once; it is not reported as finished.
    void stop(SoundId id);
    void set_paused(SoundId id, bool paused);
    void set_volume(SoundId id, float volume);
    void set_speed(SoundId id, float speed);
    void set_global_volume(float volume);
    float global_volume() const;

    // Writes `frames` frames of `out_channels` interleaved samples at `out_rate` Hz into `out`
    // (overwriting it) and advances every sound that is not paused.
    void mix(float* out, std::size_t frames, int out_channels, int out_rate);

    // True once the sound has ended (finished, stopped) or for an id never handed out.
    bool is_finished(SoundId id) const;
    std::size_t playing_count() const;
    // The sounds that reached their end since the last call, in the order they ended.
    std::vector<SoundId> take_finished();

  private:
    struct Voice {
        SoundId id;
        std::shared_ptr<const AudioSource> source;
        double position = 0.0;  // in source frames
        float volume = 1.0f;
        float speed = 1.0f;
        bool looping = false;
        bool paused = false;
    };

    Voice* find(SoundId id);
    const Voice* find(SoundId id) const;
    void mix_voice(Voice& voice, float gain, float* out, std::size_t frames, int out_channels,
                   int out_rate) const;

    mutable std::mutex mutex_;
    std::uint64_t next_id_ = 1;
    float global_volume_ = 1.0f;
    std::vector<Voice> voices_;
    std::vector<SoundId> finished_;
    // Voices that ended while mixing; their sources are released on the game's thread.
    std::vector<Voice> retired_;
};

}  // namespace engine

template <>
struct std::hash<engine::SoundId> {
    std::size_t operator()(const engine::SoundId& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.value);
    }
};
