// The audio device: an SDL audio callback driving the mixer. Without a device (none can be
// opened, or SDL's dummy driver is in use) the game runs on silently, and `advance` moves the
// mixer on by the frame's time instead, so sounds still start, progress and finish.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace engine {

struct AudioOutputSettings {
    int sample_rate = 48000;
    int channels = 2;
    // Frames per device callback.
    int buffer_frames = 1024;
};

class AudioOutput {
  public:
    explicit AudioOutput(std::shared_ptr<Mixer> mixer, AudioOutputSettings settings = {});
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // True when a real device plays the mix.
    bool has_device() const { return device_ != 0; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    // Why there is no device; empty when there is one.
    const std::string& silent_reason() const { return silent_reason_; }

    // Without a device, mixes `seconds` of sound into nothing; with one, does nothing (the
    // device keeps its own time). Called once a frame with the frame's delta.
    void advance(double seconds);

    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

  private:
    std::shared_ptr<Mixer> mixer_;
    std::uint32_t device_ = 0;
    bool audio_initialised_ = false;
    int sample_rate_ = 0;
    int channels_ = 0;
    std::string silent_reason_;
    double pending_frames_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace engine
