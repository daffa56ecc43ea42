// `Handle<T>` known to inspection tools, for every asset type that has its path texts: an
// opaque value (compared by asset id) named after the asset type.
#pragma once

#include "engine/assets/handle.hpp"
#include "engine/assets/handle_type_path.hpp"
#include "engine/reflect/builder.hpp"

template <engine::HasTypePath T>
struct engine::Reflect<engine::Handle<T>> {
    static TypeInfo info() { return OpaqueInfo::of<Handle<T>>(handle_type_path<T>()); }
};
