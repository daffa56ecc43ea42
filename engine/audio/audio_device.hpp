// The app's sound output as a resource: the mixer of every playing sound and the device (or the
// silent frame-timed stand-in) that drives it.
#pragma once

#include <memory>

#include "engine/audio/audio_output.hpp"
#include "engine/audio/mixer.hpp"

namespace engine {

class AudioDevice {
  public:
    explicit AudioDevice(AudioOutputSettings settings = {})
        : mixer_(std::make_shared<Mixer>()),
          output_(std::make_unique<AudioOutput>(mixer_, settings)) {}

    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }
    AudioOutput& output() const { return *output_; }

  private:
    std::shared_ptr<Mixer> mixer_;
    // Declared last: the device stops calling into the mixer before anything else goes.
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
