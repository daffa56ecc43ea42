// SDL audio device ownership and the headless path that keeps time without one.
#include "engine/audio/audio_output.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

void fill_stream(void* userdata, Uint8* stream, int length) {
    auto* output = static_cast<AudioOutput*>(userdata);
    const int channels = output->channels();
    const std::size_t frames =
        static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(channels));
    output->mixer()->mix(reinterpret_cast<float*>(stream), frames, channels, output->sample_rate());
}

}  // namespace

AudioOutput::AudioOutput(std::shared_ptr<Mixer> mixer, AudioOutputSettings settings)
    : mixer_(std::move(mixer)),
      sample_rate_(settings.sample_rate > 0 ? settings.sample_rate : 48000),
      channels_(settings.channels > 0 ? settings.channels : 2) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silent_reason_ = std::string("audio unavailable: ") + SDL_GetError();
        return;
    }
    audio_initialised_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver plays nothing and runs on its own clock; frame time is the better one.
    if (driver && std::strcmp(driver, "dummy") == 0) {
        silent_reason_ = "dummy audio driver";
        return;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(channels_, 1, 8));
    wanted.samples = static_cast<Uint16>(std::clamp(settings.buffer_frames, 64, 8192));
    wanted.callback = &fill_stream;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        silent_reason_ = std::string("no audio device: ") + SDL_GetError();
        return;
    }
    // The callback reads these, so they are settled before it can run.
    sample_rate_ = obtained.freq;
    channels_ = obtained.channels;
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (audio_initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::advance(double seconds) {
    if (has_device() || !(seconds > 0.0)) {
        return;
    }
    // A long stall still moves sounds on, but at most by a minute.
    pending_frames_ += std::min(seconds, 60.0) * sample_rate_;
    const double whole = std::floor(pending_frames_);
    pending_frames_ -= whole;
    auto frames = static_cast<std::size_t>(whole);
    constexpr std::size_t chunk = 4096;
    scratch_.resize(chunk * static_cast<std::size_t>(channels_));
    while (frames > 0) {
        const std::size_t now = std::min(frames, chunk);
        mixer_->mix(scratch_.data(), now, channels_, sample_rate_);
        frames -= now;
    }
}

}  // namespace engine
