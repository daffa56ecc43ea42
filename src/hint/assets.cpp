// Loading the hint images.
#include "src/hint/assets.hpp"

namespace spirewalk::hint::assets {

// Has the loader signature that register_asset_resource takes, and leaves the paths to
// load_hint_images, which returns handles before the images have loaded.
HintAssets load_hint_assets(engine::World& world) {
    return load_hint_images(world.resource<engine::AssetServer>());
}

HintAssets load_hint_images(engine::AssetServer& asset_server) {
    HintAssets assets;
    assets.arrows = asset_server.load<engine::Image>("images/hints/arrows.png");
    assets.interaction = asset_server.load<engine::Image>("images/hints/interaction.png");
    return assets;
}

}  // namespace spirewalk::hint::assets
