// The button sounds as an asset collection: loaded from their files by the theme plugin and
// inserted as a resource only once both have loaded.
#include "src/theme/assets.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/load_state.hpp"

#include "src/asset_tracking.hpp"
#include "src/theme/plugin.hpp"
#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace {

using spirewalk::theme::assets::InteractionAssets;

// The tests generate OGG files in a temporary folder, add the asset tracking and theme plugins
// over it, and run frames until the loads settle. Files have to be written before build(), because
// adding the plugins already registers the sounds for loading. With both files present the
// resource appears; with one missing it stays away and its entry keeps waiting.
constexpr const char* kHover = "audio/sound_effects/button_hover.ogg";
constexpr const char* kPress = "audio/sound_effects/button_press.ogg";

class InteractionAssetsTest : public testing::Test {
  protected:
    InteractionAssetsTest() {
        std::filesystem::create_directories(temp.path() / "audio/sound_effects");
        testing_media::add_media_plugins(app, temp.path());
    }

    void write_sound(const char* path) {
        testing_media::write_bytes(
            temp.path() / path,
            testing_media::encode_ogg(22050, 1, testing_media::sine(22050, 1, 2205, 440.0f, 0.5f)));
    }
    // Kept out of the constructor so that each test first decides which files exist.
    void build() { app.add_plugins(spirewalk::asset_tracking::plugin, spirewalk::theme::plugin); }
    engine::AssetServer& server() { return app.world().resource<engine::AssetServer>(); }

    // Declared before the app, so it is destroyed after it and the folder outlives everything that
    // reads from it.
    testing_media::TempFolder temp;
    engine::App app;
};

TEST_F(InteractionAssetsTest, BothSoundsLoadedMakeTheResourceWithTheirHandles) {
    write_sound(kHover);
    write_sound(kPress);
    build();
    // The two sounds form one collection, hence one waiting entry and not two.
    EXPECT_EQ(app.world().resource<spirewalk::asset_tracking::ResourceHandles>().waiting.size(),
              1u);
    EXPECT_FALSE(app.world().contains_resource<InteractionAssets>());

    // Loading takes an unknown number of frames, so the test runs until the resource exists; the
    // assertion guards the access below.
    ASSERT_TRUE(testing_media::update_until(
        app, [&] { return app.world().contains_resource<InteractionAssets>(); }));
    const InteractionAssets& loaded = app.world().resource<InteractionAssets>();
    // A second load of a path that is alive names the same asset.
    EXPECT_EQ(loaded.hover, server().load<engine::AudioSource>(kHover));
    EXPECT_EQ(loaded.press, server().load<engine::AudioSource>(kPress));
    EXPECT_FALSE(loaded.hover == loaded.press);
    EXPECT_EQ(loaded.dependencies(),
              (std::vector<engine::UntypedHandle>{loaded.hover.untyped(), loaded.press.untyped()}));
}

TEST_F(InteractionAssetsTest, AMissingPressSoundKeepsTheResourceAway) {
    write_sound(kHover);
    build();
    // Loading the path again gives a handle to the collection's own press sound, through which its
    // failure can be watched.
    const engine::Handle<engine::AudioSource> press = server().load<engine::AudioSource>(kPress);
    ASSERT_TRUE(testing_media::update_until(
        app, [&] { return server().load_state(press.untyped_id()) == engine::LoadState::Failed; }));
    // Gives the tracking several frames after the failure to insert the resource by mistake.
    for (int frame = 0; frame < 5; ++frame) {
        app.update();
    }
    EXPECT_FALSE(app.world().contains_resource<InteractionAssets>());
    EXPECT_EQ(app.world().resource<spirewalk::asset_tracking::ResourceHandles>().waiting.size(),
              1u);
}

}  // namespace
