// Load states of assets and the record of a failed load.
#pragma once

#include <string>

#include "engine/assets/asset_id.hpp"

namespace engine {

// The state of an asset, or (combined) of its dependencies.
enum class LoadState {
    NotLoaded,
    Loading,
    Loaded,
    Failed,
};

const char* to_string(LoadState state);

// One failed load: the requested path, why it failed, and the asset it was for.
struct LoadError {
    std::string path;
    std::string reason;
    UntypedAssetId id;
};

}  // namespace engine
