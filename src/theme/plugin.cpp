// The theme plugin.
#include "src/theme/plugin.hpp"

#include "engine/reflect/app_registry.hpp"

#include "src/asset_tracking.hpp"
#include "src/theme/assets.hpp"
#include "src/theme/components.hpp"
#include "src/theme/systems/plugin.hpp"

namespace spirewalk::theme {

// Connects the theme's parts to the app. The systems added last are conditional on the
// InteractionAssets resource, so they stay idle until the collection registered before them is
// available.
void plugin(engine::App& app) {
    engine::register_type<components::InteractionPalette>(app);
    asset_tracking::register_asset_resource<assets::InteractionAssets>(
        app, assets::load_interaction_assets);
    app.add_plugins(systems::plugin);
}

}  // namespace spirewalk::theme
