// The hint images, loaded as one asset collection.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/handle.hpp"
#include "engine/assets/image.hpp"
#include "engine/ecs/world.hpp"
#include "engine/reflect/type_path.hpp"

namespace spirewalk::hint::assets {

struct HintAssets {
    engine::Handle<engine::Image> arrows;
    engine::Handle<engine::Image> interaction;

    // The files the collection waits for before it counts as loaded.
    std::vector<engine::UntypedHandle> dependencies() const { return {arrows, interaction}; }
};

// Starts loading both images through the world's asset server.
HintAssets load_hint_assets(engine::World& world);
// Starts loading both images; the loads finish in the background.
HintAssets load_hint_images(engine::AssetServer& asset_server);

}  // namespace spirewalk::hint::assets

template <>
struct engine::TypePath<spirewalk::hint::assets::HintAssets> {
    static constexpr std::string_view short_name = "HintAssets";
    static constexpr std::string_view module_path = "spirewalk::hint::assets";
};
