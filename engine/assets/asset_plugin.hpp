// The asset plugin: the `AssetServer` resource, its per-frame poll (which logs every failed
// load once), and the stores of the engine's own asset types, `Image` and `AudioSource`.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/plugin.hpp"
#include "engine/assets/asset_settings.hpp"
#include "engine/assets/asset_systems.hpp"

namespace engine {

// Whether a companion meta file is looked for beside each asset file. Loader settings here come
// only from code, so the one mode is `Never`; the setting exists so that a game can say so.
enum class AssetMetaCheck : std::uint8_t {
    Never,
};

class AssetPlugin final : public Plugin {
  public:
    // The asset folder ("assets" beside the executable by default) and the worker threads.
    AssetSettings settings;
    AssetMetaCheck meta_check = AssetMetaCheck::Never;

    void build(App& app) override;
    std::string name() const override { return "engine::AssetPlugin"; }
};

}  // namespace engine
