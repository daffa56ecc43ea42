// The three asset collections give the engine the texts it names its handles over them with.
#include <gtest/gtest.h>

#include "engine/assets/handle_type_path.hpp"

#include "src/hint/assets.hpp"
#include "src/player/assets.hpp"
#include "src/theme/assets.hpp"

namespace {

// Checks for one collection type the short name, module path and crate name the engine reports,
// then the handle and asset id paths it joins from the first two. The single test runs it for each
// of the three collections, so a renamed type or moved namespace fails here.
template <class T>
void expect_paths(const std::string& short_name, const std::string& module) {
    EXPECT_EQ(engine::short_type_path<T>(), short_name);
    EXPECT_EQ(engine::module_path<T>(), module);
    EXPECT_EQ(engine::crate_name<T>(), "spirewalk");
    // For the hint collection this expects "engine::Handle<spirewalk::hint::assets::HintAssets>".
    EXPECT_EQ(engine::handle_type_path<T>(), "engine::Handle<" + module + "::" + short_name + ">");
    EXPECT_EQ(engine::asset_id_type_path<T>(),
              "engine::AssetId<" + module + "::" + short_name + ">");
}

}  // namespace

TEST(CollectionPaths, HandleAndIdentifierPathsAreBuiltFromTheCollectionsTexts) {
    expect_paths<spirewalk::hint::assets::HintAssets>("HintAssets", "spirewalk::hint::assets");
    expect_paths<spirewalk::player::assets::PlayerAssets>("PlayerAssets",
                                                          "spirewalk::player::assets");
    expect_paths<spirewalk::theme::assets::InteractionAssets>("InteractionAssets",
                                                              "spirewalk::theme::assets");
}
