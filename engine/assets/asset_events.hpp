// Events about the assets of one type, published once a frame in `Last`: a value added to,
// changed in or removed from its store, an asset loaded together with all its dependencies,
// and a file of that type that failed to load.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/asset_id.hpp"

namespace engine {

template <class T>
struct AssetEvent {
    enum class Kind : std::uint8_t {
        Added,
        Modified,
        Removed,
        // The asset, its direct dependencies and all theirs are loaded; sent once per asset.
        LoadedWithDependencies,
    };

    Kind kind = Kind::Added;
    AssetId<T> id;

    bool is_added(AssetId<T> of) const { return kind == Kind::Added && id == of; }
    bool is_modified(AssetId<T> of) const { return kind == Kind::Modified && id == of; }
    bool is_removed(AssetId<T> of) const { return kind == Kind::Removed && id == of; }
    bool is_loaded_with_dependencies(AssetId<T> of) const {
        return kind == Kind::LoadedWithDependencies && id == of;
    }

    friend bool operator==(const AssetEvent&, const AssetEvent&) = default;
};

// A file of type T that could not be loaded: the path it was requested by and why.
template <class T>
struct AssetLoadFailedEvent {
    AssetId<T> id;
    std::string path;
    std::string error;

    friend bool operator==(const AssetLoadFailedEvent&, const AssetLoadFailedEvent&) = default;
};

}  // namespace engine
