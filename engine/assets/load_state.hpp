// Load states of assets and the record of a failed load.
#pragma once

#include <string>

namespace engine {

// The state of an asset, or (combined) of its dependencies.
enum class LoadState {
    NotLoaded,
    Loading,
    Loaded,
    Failed,
};

const char* to_string(LoadState state);

// One failed load: the requested path and why it failed.
struct LoadError {
    std::string path;
    std::string reason;
};

}  // namespace engine
