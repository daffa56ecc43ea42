// The whole game composed as the top-level plugin composes it, but without its window: the
// interface lays out in a 1280 x 720 window that does not exist and nothing is drawn, so that
// long runs cost only the game. Frames advance 1/60 s each.
#pragma once

#include "engine/app/app.hpp"
#include "engine/assets/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/default_plugins.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/time_plugin.hpp"
#include "engine/window/window_info.hpp"
#include "engine/window/window_plugin.hpp"

#include "src/asset_tracking.hpp"
#include "src/camera.hpp"
#include "src/floor/plugin.hpp"
#include "src/hint/plugin.hpp"
#include "src/lib.hpp"
#include "src/maze/plugin.hpp"
#include "src/player/plugin.hpp"
#include "src/screens/plugin.hpp"
#include "src/stats/plugin.hpp"
#include "src/theme/plugin.hpp"

namespace test_support {

// Keep in step with spirewalk::AppPlugin::build; the rendered monkey run covers the plugin
// itself.
inline void add_windowless_game(engine::App& app) {
    using namespace spirewalk;
    app.configure_sets(engine::Update, engine::sets(UpdatePhase::TickTimers,
                                                    UpdatePhase::RecordInput, UpdatePhase::Update)
                                           .chain());
    app.add_systems(engine::Startup, engine::systems(camera::spawn_camera, load_background));

    engine::AssetPlugin assets;
    assets.meta_check = engine::AssetMetaCheck::Never;
    engine::AudioPlugin audio;
    audio.global_volume = engine::GlobalVolume{0.2f};
    app.add_plugins(
        engine::default_plugins().disable<engine::WindowPlugin>().set(assets).set(audio));
    app.insert_resource(engine::WindowInfo{});

    app.add_plugins(asset_tracking::plugin, screens::plugin, theme::plugin, maze::plugin,
                    floor::plugin, player::plugin, hint::plugin, stats::plugin, camera::plugin);
    app.insert_resource(
        engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(1.0f / 60.0f)));
}

}  // namespace test_support
