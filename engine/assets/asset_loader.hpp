// The loader of an asset type: turns a file's bytes into a value. Each loadable type
// specialises `AssetLoader` with its `Settings` and a `load` that runs on a worker thread:
//
//   template <> struct AssetLoader<Image> {
//       using Settings = ImageLoaderSettings;
//       static LoadResult<Image> load(std::span<const std::uint8_t> bytes, const Settings&);
//   };
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// A decoded value, or the reason it could not be decoded.
template <class T>
struct LoadResult {
    std::optional<T> value;
    std::string error;

    static LoadResult ok(T v) { return {std::move(v), {}}; }
    static LoadResult fail(std::string reason) { return {std::nullopt, std::move(reason)}; }
};

template <class T>
struct AssetLoader;

}  // namespace engine
