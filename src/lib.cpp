// The top-level plugin.
#include "src/lib.hpp"

#include "engine/assets/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/default_plugins.hpp"
#include "engine/render/clear_color.hpp"
#include "engine/window/window_plugin.hpp"

#include "src/asset_tracking.hpp"
#include "src/camera.hpp"
#include "src/floor/plugin.hpp"
#include "src/hint/plugin.hpp"
#include "src/maze/plugin.hpp"
#include "src/player/plugin.hpp"
#include "src/screens/plugin.hpp"
#include "src/stats/plugin.hpp"
#include "src/theme/palette/rose_pine.hpp"
#include "src/theme/plugin.hpp"

namespace spirewalk {

std::string to_string(UpdatePhase phase) {
    switch (phase) {
        case UpdatePhase::TickTimers:
            return "TickTimers";
        case UpdatePhase::RecordInput:
            return "RecordInput";
        case UpdatePhase::Update:
            return "Update";
    }
    // Reached only when the value matches none of the three enumerators, such as a number cast to
    // UpdatePhase. With no default case in the switch, a compiler can warn when a new enumerator
    // is left out.
    return "Update";
}

// Works through a queued command, so the ClearColor resource is in place only once the start-up
// commands have been applied.
void load_background(engine::Commands commands) {
    using theme::palette::rose_pine::PaletteColor;
    commands.insert_resource(engine::ClearColor{
        theme::palette::rose_pine::hex_color(theme::palette::rose_pine::text(PaletteColor::Base))});
}

void AppPlugin::build(engine::App& app) {
    // The chain orders only systems that are placed in one of these sets. A system added to Update
    // without a set, as camera_zoom is, gets no order from it.
    app.configure_sets(engine::Update, engine::sets(UpdatePhase::TickTimers,
                                                    UpdatePhase::RecordInput, UpdatePhase::Update)
                                           .chain());
    // These two are not chained: each only queues commands and neither reads what the other makes.
    app.add_systems(engine::Startup, engine::systems(camera::spawn_camera, load_background));

    // Plugin settings are filled in before the group is added, because a plugin uses its values
    // while it is being built. Changing these locals after add_plugins would have no effect.
    engine::AssetPlugin assets;
    assets.meta_check = engine::AssetMetaCheck::Never;
    engine::WindowPlugin window;
    window.primary_window.title = "Spirewalk: Quenmere";
    engine::AudioPlugin audio;
    audio.global_volume = engine::GlobalVolume{0.2f};
    app.add_plugins(engine::default_plugins().set(assets).set(window).set(audio));

    // The game plugins follow the engine's own. The hint systems register their images through
    // asset_tracking and run under a Screen state, and both of those plugins come earlier in this
    // list.
    app.add_plugins(asset_tracking::plugin, screens::plugin, theme::plugin, maze::plugin,
                    floor::plugin, player::plugin, hint::plugin, stats::plugin, camera::plugin);
}

engine::AppExit run_app() {
    engine::App app;
    app.add_plugins(AppPlugin{});
    return app.run();
}

}  // namespace spirewalk
