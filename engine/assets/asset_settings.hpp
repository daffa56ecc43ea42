// Settings of the asset server.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct AssetSettings {
    // The asset folder: relative to the executable's folder, or absolute.
    std::string file_path = "assets";
    // Background threads that read and decode files.
    std::size_t worker_threads = 2;
};

}  // namespace engine
