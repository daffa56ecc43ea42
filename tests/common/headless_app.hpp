// A headless app for game tests: the engine's clock on a fixed step, keyboard state and helpers
// to step frames.
#pragma once

#include <filesystem>

#include "engine/app/app.hpp"
#include "engine/assets/asset_plugin.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/time_plugin.hpp"

#include "src/asset_tracking.hpp"

namespace test_support {

// Frames advance by `step` seconds (the first frame's delta is always zero).
inline void add_headless_clock(engine::App& app, float step = 1.0f / 60.0f) {
    app.add_plugins(engine::TimePlugin{});
    app.insert_resource(engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(step)));
    app.init_resource<engine::ButtonInput<engine::KeyCode>>();
}

// The asset server (reading an empty folder, so every file load fails) and the game's asset
// tracking, for plugins that register asset collections at build time.
inline void add_asset_tracking(engine::App& app) {
    engine::AssetPlugin assets;
    assets.settings.file_path =
        (std::filesystem::temp_directory_path() / "spirewalk-no-assets").string();
    app.add_plugins(assets);
    app.add_plugins(spirewalk::asset_tracking::plugin);
}

inline void step(engine::App& app, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        app.update();
    }
}

inline engine::ButtonInput<engine::KeyCode>& keys(engine::App& app) {
    return app.world().resource<engine::ButtonInput<engine::KeyCode>>();
}

}  // namespace test_support
