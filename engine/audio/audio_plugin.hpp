// The audio plugin: opens the sound output and plays the world's sounds. An entity with an
// `AudioPlayer` (and its `PlaybackSettings`) starts playing in `PostUpdate` once its source is
// loaded; its settings' volume, speed and pause follow changes; when the sound ends the entity
// is despawned with its descendants (`Despawn`), loses its audio components (`Remove`) or stays
// as it is (`Once`); a `Loop` never ends. Despawning the entity, or removing its `AudioPlayer`,
// stops the sound. Every sound is scaled by the `GlobalVolume` resource.
//
// Needs `AssetPlugin` (for the store of `AudioSource`); reads `Time` when `TimePlugin` is there,
// to keep sounds moving when there is no audio device.
#pragma once

#include <string>

#include "engine/app/plugin.hpp"
#include "engine/audio/playback.hpp"

namespace engine {

class AudioPlugin final : public Plugin {
  public:
    // The initial value of the `GlobalVolume` resource.
    GlobalVolume global_volume{1.0f};

    void build(App& app) override;
    std::string name() const override { return "engine::AudioPlugin"; }
};

}  // namespace engine
