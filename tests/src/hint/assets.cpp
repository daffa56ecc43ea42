// Loading the hint images through a real asset server from files on disk.
#include "engine/assets/assets.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/image.hpp"
#include "engine/assets/load_state.hpp"

#include "src/hint/assets.hpp"
#include "tests/common/media_files.hpp"

namespace {

using spirewalk::hint::assets::HintAssets;
using spirewalk::hint::assets::load_hint_images;

// Gives each test its own temporary asset folder, server and image store. Tests write PNG files,
// start the loading and then wait in settle, because the handles exist before the pixels do.
class HintAssetLoading : public testing::Test {
  protected:
    HintAssetLoading() {
        // The subfolder must exist before a test writes an image into it, and the store must be
        // registered with the server before anything is loaded.
        std::filesystem::create_directories(root() / "images/hints");
        server.register_assets(images);
    }

    // Already called while the server member is being initialised, so it may use nothing but temp.
    std::filesystem::path root() const { return temp.path() / "assets"; }

    void write_image(const char* path, std::uint32_t width, std::uint32_t height) {
        // Four bytes per pixel, all set to 200: a 6 by 4 image takes 96 bytes. Widening the width
        // first makes the whole product a std::size_t.
        testing_media::write_png(root() / path, width, height,
                                 std::vector<std::uint8_t>(std::size_t{width} * height * 4, 200));
    }

    // Runs the server's frame upkeep until both images have settled, or gives up after a while.
    bool settle(const HintAssets& assets) {
        // A steady clock keeps the ten-second limit independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            server.poll();
            server.deliver(images);
            // A failure counts as settled too; otherwise the test with the missing file would wait
            // for the full time limit.
            const auto done = [&](const engine::Handle<engine::Image>& h) {
                const engine::LoadState state = server.load_state(h.untyped_id());
                return state == engine::LoadState::Loaded || state == engine::LoadState::Failed;
            };
            if (done(assets.arrows) && done(assets.interaction)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Declaration order matters: the server's settings read the folder path through root(), so the
    // folder has to be constructed first. Destruction runs in reverse and removes the folder after
    // the server is gone.
    testing_media::TempFolder temp;
    engine::AssetServer server{engine::AssetSettings{root().string(), 1}};
    engine::Assets<engine::Image> images;
};

TEST_F(HintAssetLoading, LoadsBothImagesFromTheirPaths) {
    // The images differ in width (6 and 3) and height (4 and 5), so swapped paths would fail the
    // size checks below.
    write_image("images/hints/arrows.png", 6, 4);
    write_image("images/hints/interaction.png", 3, 5);

    const HintAssets assets = load_hint_images(server);
    EXPECT_TRUE(assets.arrows.is_strong());
    EXPECT_TRUE(assets.interaction.is_strong());
    ASSERT_TRUE(settle(assets));

    // The assertion ends the test if the image is absent, before the next line dereferences the
    // pointer.
    ASSERT_NE(images.get(assets.arrows.id()), nullptr);
    EXPECT_EQ(images.get(assets.arrows.id())->width, 6u);
    ASSERT_NE(images.get(assets.interaction.id()), nullptr);
    EXPECT_EQ(images.get(assets.interaction.id())->height, 5u);

    // The order is part of the expectation: arrows first, then interaction.
    EXPECT_EQ(assets.dependencies(), (std::vector<engine::UntypedHandle>{
                                         assets.arrows.untyped(), assets.interaction.untyped()}));
}

TEST_F(HintAssetLoading, AMissingImageFailsAndKeepsTheOtherLoaded) {
    // Only the arrows are written, so the interaction image has no file to load from.
    write_image("images/hints/arrows.png", 2, 2);

    const HintAssets assets = load_hint_images(server);
    ASSERT_TRUE(settle(assets));
    EXPECT_EQ(server.load_state(assets.arrows.untyped_id()), engine::LoadState::Loaded);
    EXPECT_EQ(server.load_state(assets.interaction.untyped_id()), engine::LoadState::Failed);
}

}  // namespace
