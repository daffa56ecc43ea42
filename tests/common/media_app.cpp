// Headless apps that load real files and play sound.
#include "tests/common/media_app.hpp"

#include <thread>

#include "engine/assets/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/time/time_plugin.hpp"

namespace testing_media {

// Builds a headless app with time, assets and audio, then drives it until a condition holds. Game
// time moves by a fixed 1/60 s per update, while update_until measures its deadline in real time,
// so the number of frames run depends on the machine but the length of each does not.
void add_media_plugins(engine::App& app, const std::filesystem::path& asset_folder,
                       float global_volume) {
    engine::AssetPlugin assets;
    assets.settings.file_path = asset_folder.string();
    engine::AudioPlugin audio;
    audio.global_volume = engine::GlobalVolume{global_volume};
    app.add_plugins(engine::TimePlugin{}, std::move(assets), std::move(audio));
    // Comes after the plugins so that no strategy they insert can replace the fixed step.
    app.insert_resource(
        engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(1.0f / 60.0f)));
}

bool update_until(engine::App& app, const std::function<bool()>& done,
                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The update comes before the test, so a condition that already holds still costs one
        // frame, and a timeout of zero returns false without running any.
        app.update();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace testing_media
