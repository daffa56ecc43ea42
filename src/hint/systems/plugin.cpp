// Where the hint systems run: the images load with the other asset collections, and the check
// runs every gameplay frame.
#include "src/hint/systems/plugin.hpp"

#include "src/asset_tracking.hpp"
#include "src/hint/assets.hpp"
#include "src/hint/systems/check.hpp"
#include "src/screens/screen.hpp"

namespace spirewalk::hint::systems {

void plugin(engine::App& app) {
    // The images load as an asset collection that becomes a resource once both are in.
    asset_tracking::register_asset_resource<assets::HintAssets>(app, assets::load_hint_assets);
    app.add_systems(engine::Update, engine::SystemConfigs(check::check_player_hints)
                                        .run_if(engine::in_state(screens::Screen::Gameplay)));
}

}  // namespace spirewalk::hint::systems
