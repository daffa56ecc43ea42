// Loading the step sounds.
#include "src/player/assets.hpp"

#include <array>

#include "engine/assets/asset_server.hpp"

namespace spirewalk::player::assets {

namespace {

// Requests a fixed list of sound paths from the asset server and collects the handles in list
// order, so steps[0] belongs to step1.ogg.
constexpr std::array<std::string_view, 4> kStepPaths = {
    "audio/sound_effects/step1.ogg",
    "audio/sound_effects/step2.ogg",
    "audio/sound_effects/step3.ogg",
    "audio/sound_effects/step4.ogg",
};

}  // namespace

PlayerAssets load_player_assets(engine::World& world) {
    engine::AssetServer& server = world.resource<engine::AssetServer>();
    PlayerAssets assets;
    assets.steps.reserve(kStepPaths.size());
    for (const std::string_view path : kStepPaths) {
        // Only the handle is kept, so the collection can be returned while the audio is still
        // loading.
        assets.steps.push_back(server.load<engine::AudioSource>(path));
    }
    return assets;
}

}  // namespace spirewalk::player::assets
