// The player's asset collection: the step sounds.
#pragma once

#include <vector>

#include "engine/assets/handle.hpp"
#include "engine/audio/audio_source.hpp"

namespace spirewalk::player::assets {

// The four step sounds, "audio/sound_effects/step1.ogg" to "step4.ogg" in order.
struct PlayerAssets {
    std::vector<engine::Handle<engine::AudioSource>> steps;
};

}  // namespace spirewalk::player::assets
