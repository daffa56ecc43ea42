// Type paths of the engine's handle and asset-identifier types over an asset type, built from
// the asset type's own path texts, as inspection tools name them.
#pragma once

#include <string>

#include "engine/reflect/type_path.hpp"

namespace engine {

template <HasTypePath T>
std::string handle_type_path() {
    return "engine::Handle<" + type_path<T>() + ">";
}

template <HasTypePath T>
std::string asset_id_type_path() {
    return "engine::AssetId<" + type_path<T>() + ">";
}

}  // namespace engine
