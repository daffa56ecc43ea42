// Mixing playing sounds: linear-interpolation resampling for speed and rate, channel mapping,
// per-sound and global gain.
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Keeps a list of voices that the game's calls edit and `mix` sums into a float buffer, under one
// mutex. A voice enters through `play`, is read and moved on by `mix_voice` at a fractional
// position in source frames, and leaves through `stop` or, at its end, by passing to `retired_`
// with its id in `finished_`. `take_finished` has to be called regularly to empty those two lists,
// and it lets go of the ended voices' samples. Volumes and speeds that are negative, NaN or
// infinite become 0, so they silence or freeze a voice instead of spoiling the mix.
float sanitize(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// `mix_voice` divides by the channel count and wraps by the frame count, so a source failing this
// must not reach it. Such a voice is retired even when paused or looping.
bool playable(const AudioSource* source) {
    return source && source->channels > 0 && source->sample_rate > 0 && source->frames() > 0;
}

}  // namespace

Mixer::Mixer() {
    voices_.reserve(64);
    finished_.reserve(64);
    retired_.reserve(64);
}

// Ids count up from 1 and are not reused, so a default `SoundId` matches no voice and a late call
// with an old id does nothing.
SoundId Mixer::play(std::shared_ptr<const AudioSource> source, float volume, float speed,
                    bool looping, bool paused) {
    std::lock_guard lock(mutex_);
    const SoundId id{next_id_++};
    // Room for every voice to end before the next `take_finished`, so mixing never allocates.
    const std::size_t room = voices_.size() + retired_.size() + 1;
    finished_.reserve(finished_.size() + room);
    retired_.reserve(room);
    voices_.push_back(
        Voice{id, std::move(source), 0.0, sanitize(volume), sanitize(speed), looping, paused});
    return id;
}

// The caller holds `mutex_`, and the pointer is good only until `voices_` changes.
Mixer::Voice* Mixer::find(SoundId id) {
    const auto voice =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return voice == voices_.end() ? nullptr : &*voice;
}

const Mixer::Voice* Mixer::find(SoundId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

void Mixer::stop(SoundId id) {
    // Declared before the lock so that it is destroyed after it: freeing a large sample buffer
    // then doesn't keep the mixing thread waiting.
    std::shared_ptr<const AudioSource> released;
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) {
        released = std::move(voice->source);
        *voice = std::move(voices_.back());
        voices_.pop_back();
    }
}

void Mixer::set_paused(SoundId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) {
        voice->paused = paused;
    }
}

void Mixer::set_volume(SoundId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) {
        voice->volume = sanitize(volume);
    }
}

void Mixer::set_speed(SoundId id, float speed) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) {
        voice->speed = sanitize(speed);
    }
}

void Mixer::set_global_volume(float volume) {
    std::lock_guard lock(mutex_);
    global_volume_ = sanitize(volume);
}

float Mixer::global_volume() const {
    std::lock_guard lock(mutex_);
    return global_volume_;
}

bool Mixer::is_finished(SoundId id) const {
    std::lock_guard lock(mutex_);
    return find(id) == nullptr;
}

std::size_t Mixer::playing_count() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::vector<SoundId> Mixer::take_finished() {
    std::vector<std::shared_ptr<const AudioSource>> released;
    std::lock_guard lock(mutex_);
    // Copied, not moved, so that `finished_` keeps the capacity reserved in `play`.
    std::vector<SoundId> finished(finished_.begin(), finished_.end());
    finished_.clear();
    released.reserve(retired_.size());
    for (Voice& voice : retired_) {
        released.push_back(std::move(voice.source));
    }
    retired_.clear();
    return finished;
}

void Mixer::mix(float* out, std::size_t frames, int out_channels, int out_rate) {
    if (out_channels <= 0) {
        return;
    }
    std::fill(out, out + frames * static_cast<std::size_t>(out_channels), 0.0f);
    if (out_rate <= 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& voice = voices_[i];
        if (playable(voice.source.get())) {
            if (!voice.paused) {
                mix_voice(voice, voice.volume * global_volume_, out, frames, out_channels,
                          out_rate);
            }
            if (voice.looping || voice.position < static_cast<double>(voice.source->frames())) {
                ++i;
                continue;
            }
        }
        // The last voice fills the gap and `i` stays put, so the moved voice is still mixed in
        // this pass.
        finished_.push_back(voice.id);
        retired_.push_back(std::move(voice));
        if (i + 1 != voices_.size()) {
            voice = std::move(voices_.back());
        }
        voices_.pop_back();
    }
    for (std::size_t s = 0; s < frames * static_cast<std::size_t>(out_channels); ++s) {
        out[s] = std::clamp(out[s], -1.0f, 1.0f);
    }
}

void Mixer::mix_voice(Voice& voice, float gain, float* out, std::size_t frames, int out_channels,
                      int out_rate) const {
    const AudioSource& source = *voice.source;
    const float* samples = source.samples.data();
    const std::size_t total = source.frames();
    const int in_channels = source.channels;
    // Source frames per output frame: a 24000 Hz source at speed 1 into 48000 Hz steps by 0.5.
    const double step = static_cast<double>(voice.speed) * source.sample_rate / out_rate;
    const double length = static_cast<double>(total);

    for (std::size_t f = 0; f < frames; ++f) {
        if (voice.position >= length) {
            if (!voice.looping) {
                return;
            }
            // Keeps the overshoot so the loop stays in time, even when a step exceeds the whole
            // sound: with length 100, position 250.5 becomes 50.5.
            voice.position = std::fmod(voice.position, length);
        }
        const std::size_t a = static_cast<std::size_t>(voice.position);
        const float t = static_cast<float>(voice.position - static_cast<double>(a));
        // Past the last frame a looping sound blends into its start; a single one holds.
        const std::size_t b = a + 1 < total ? a + 1 : (voice.looping ? 0 : a);
        const float* frame_a = samples + a * in_channels;
        const float* frame_b = samples + b * in_channels;
        float* target = out + f * static_cast<std::size_t>(out_channels);

        if (out_channels == 1 && in_channels > 1) {
            float sum = 0.0f;
            for (int c = 0; c < in_channels; ++c) {
                sum += frame_a[c] + (frame_b[c] - frame_a[c]) * t;
            }
            target[0] += gain * sum / static_cast<float>(in_channels);
        } else {
            // Output channels cycle through the source's: mono feeds both sides of stereo, while
            // stereo output from six channels takes the first two and drops the rest.
            for (int c = 0; c < out_channels; ++c) {
                const int from = c % in_channels;
                target[c] += gain * (frame_a[from] + (frame_b[from] - frame_a[from]) * t);
            }
        }
        voice.position += step;
    }
}

}  // namespace engine
