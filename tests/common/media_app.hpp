// Headless apps that load real files and play sound: the time, asset and audio plugins on a
// chosen asset folder, and a frame loop that waits for background loads.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include "engine/app/app.hpp"

namespace testing_media {

// Adds TimePlugin stepping 1/60 s a frame, AssetPlugin reading `asset_folder` and AudioPlugin
// with `global_volume` (the dummy audio driver keeps it silent).
void add_media_plugins(engine::App& app, const std::filesystem::path& asset_folder,
                       float global_volume = 1.0f);

// Runs frames until `done` holds after one, pausing briefly between frames so that background
// loads can finish; false once `timeout` has passed (a load that hangs).
bool update_until(engine::App& app, const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testing_media
