// The player's asset collection: the step sounds.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ecs/world.hpp"
#include "engine/reflect/type_path.hpp"

namespace spirewalk::player::assets {

// The four step sounds, "audio/sound_effects/step1.ogg" to "step4.ogg" in order. It counts as
// loaded once every step has.
struct PlayerAssets {
    std::vector<engine::Handle<engine::AudioSource>> steps;

    std::vector<engine::UntypedHandle> dependencies() const { return {steps.begin(), steps.end()}; }
};

// Starts loading the four steps through the world's asset server and returns at once.
PlayerAssets load_player_assets(engine::World& world);

}  // namespace spirewalk::player::assets

template <>
struct engine::TypePath<spirewalk::player::assets::PlayerAssets> {
    static constexpr std::string_view short_name = "PlayerAssets";
    static constexpr std::string_view module_path = "spirewalk::player::assets";
};
