// Loading the button sounds.
#include "src/theme/assets.hpp"

#include "engine/assets/asset_server.hpp"

namespace spirewalk::theme::assets {

// Requests both button sounds and returns their handles without waiting for the files. The world
// must already hold an AssetServer. A sound added here also belongs in dependencies(), or loading
// will not wait for it.
InteractionAssets load_interaction_assets(engine::World& world) {
    engine::AssetServer& server = world.resource<engine::AssetServer>();
    InteractionAssets assets;
    assets.hover = server.load<engine::AudioSource>("audio/sound_effects/button_hover.ogg");
    assets.press = server.load<engine::AudioSource>("audio/sound_effects/button_press.ogg");
    return assets;
}

}  // namespace spirewalk::theme::assets
