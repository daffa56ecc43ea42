// The player module's plugin.
#include "src/player/plugin.hpp"

#include "engine/reflect/app_registry.hpp"

#include "src/asset_tracking.hpp"
#include "src/player/assets.hpp"
#include "src/player/components.hpp"
#include "src/player/systems/plugin.hpp"

namespace spirewalk::player {

void plugin(engine::App& app) {
    engine::register_type<components::Player>(app);
    // Passes the loader itself rather than a loaded collection, since loading needs the world,
    // through whose asset server the four step sounds are requested.
    asset_tracking::register_asset_resource<assets::PlayerAssets>(app, assets::load_player_assets);
    app.add_plugins(systems::plugin);
}

}  // namespace spirewalk::player
