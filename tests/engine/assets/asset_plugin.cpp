// The asset plugin in a headless app: real files load into the stores by the per-frame upkeep,
// every failure is logged once, later systems see a delivery in its own frame, and handles held
// anywhere in the world outlive the stores at shutdown.
#include "engine/assets/asset_plugin.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/image.hpp"
#include "engine/assets/init_asset.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/capture.hpp"

#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace engine {
namespace {

// Runs the asset plugin with real files in a temporary folder and lets its per-frame upkeep do the
// loading. Fixture tests write files, request them, step the app until each request is loaded or
// failed, and then read the stores, the load states and the captured log. Handles are kept during
// the wait, since an asset without handles is dropped. The tests without the fixture build their
// own app, because they depend on the order of registration, on a missing server or on the moment
// of teardown.
class AssetPluginTest : public ::testing::Test {
  protected:
    AssetPluginTest() { testing_media::add_media_plugins(app, temp.path()); }

    AssetServer& server() { return app.world().resource<AssetServer>(); }
    bool settled(const UntypedAssetId& id) {
        const LoadState state = server().load_state(id);
        return state == LoadState::Loaded || state == LoadState::Failed;
    }
    void write_image(const std::string& path) {
        // Two pixels of four bytes each: opaque red, then blue with alpha 128.
        testing_media::write_png(temp.path() / path, 2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    }
    void write_sound(const std::string& path) {
        // 4800 samples at 48000 Hz make a tenth of a second, and the load test expects the same
        // 4800 frames back.
        testing_media::write_bytes(
            temp.path() / path,
            testing_media::encode_ogg(48000, 1, testing_media::sine(48000, 1, 4800, 440.0f, 0.5f)));
    }
    // Errors logged by the asset plugin whose text names `path`.
    std::size_t errors_naming(const std::string& path) const {
        std::size_t count = 0;
        for (const log::Record& record : capture.records()) {
            // The path is matched as a substring, so no path in a test's table may be contained in
            // another, or its errors would be counted twice.
            if (record.level == log::Level::Error && record.target == "engine::assets" &&
                record.message.find(path) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    // Members are destroyed in reverse order: the app goes first, while the log capture and the
    // folder still exist.
    testing_media::TempFolder temp;
    log::CaptureSink capture{log::Level::Warn};
    App app;
};

TEST_F(AssetPluginTest, PngAndOggLoadIntoTheirStores) {
    write_image("images/a.png");
    write_sound("audio/a.ogg");
    const Handle<Image> image = server().load<Image>("images/a.png");
    const Handle<AudioSource> sound = server().load<AudioSource>("audio/a.ogg");

    ASSERT_TRUE(testing_media::update_until(
        app, [&] { return settled(image.untyped_id()) && settled(sound.untyped_id()); }));
    EXPECT_EQ(server().load_state(image.untyped_id()), LoadState::Loaded);
    EXPECT_EQ(server().load_state(sound.untyped_id()), LoadState::Loaded);

    const Image* loaded = app.world().resource<Assets<Image>>().get(image);
    // Stops the test here on null, before the pointer is used below.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 2u);
    EXPECT_EQ(loaded->height, 1u);
    const AudioSource* decoded = app.world().resource<Assets<AudioSource>>().get(sound);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->frames(), 4800u);
    // A successful load must not log any error on the way.
    EXPECT_EQ(capture.count(log::Level::Error), 0u);
}

TEST_F(AssetPluginTest, EachFailedLoadIsLoggedOnceNamingItsPath) {
    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;  // empty: no file at all
        bool image;
    };
    // Covers both kinds of file, absent and malformed. The last entry is a small file whose header
    // claims 16384 x 16384 pixels, which at four bytes a pixel would be 1 GiB.
    const std::vector<Case> cases = {
        {"images/missing.png", {}, true},
        {"images/corrupt.png", {0x89, 'P', 'N', 'G', 1, 2, 3}, true},
        {"audio/missing.ogg", {}, false},
        {"audio/corrupt.ogg", {'O', 'g', 'g', 'S', 0, 0, 9, 9}, false},
        {"images/claims.png", testing_media::png_claiming(16384, 16384), true},
    };
    std::vector<UntypedHandle> handles;
    for (const Case& c : cases) {
        // With no bytes nothing is written, so the load meets a path that does not exist.
        if (!c.bytes.empty()) {
            testing_media::write_bytes(temp.path() / c.path, c.bytes);
        }
        // Both branches are converted because the conditional needs one common type. Keeping the
        // handles matters: an asset whose last handle is gone reads NotLoaded and would never
        // count as settled.
        handles.push_back(c.image ? UntypedHandle(server().load<Image>(c.path))
                                  : UntypedHandle(server().load<AudioSource>(c.path)));
    }
    ASSERT_TRUE(testing_media::update_until(app, [&] {
        for (const UntypedHandle& handle : handles) {
            if (!settled(handle.id())) {
                return false;
            }
        }
        return true;
    }));
    // Further frames give an error that is logged again each frame the chance to show.
    for (int frame = 0; frame < 5; ++frame) {
        app.update();
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(server().load_state(handles[i].id()), LoadState::Failed);
        EXPECT_EQ(errors_naming(cases[i].path), 1u);
    }
    // The total equals the number of cases, so no error was logged beyond those that name a path.
    EXPECT_EQ(capture.count(log::Level::Error), cases.size());
}

TEST(AssetPlugin, LaterPreUpdateSystemsSeeADeliveryInItsFrame) {
    testing_media::TempFolder temp;
    testing_media::write_bytes(
        temp.path() / "a.ogg",
        testing_media::encode_ogg(48000, 1, testing_media::sine(48000, 1, 480, 440.0f, 0.5f)));
    struct Seen {
        int frame = 0;
        std::optional<int> loaded;  // first frame the PreUpdate system saw the sound loaded
        std::optional<int> stored;  // first frame the store held it, seen in Last
    };
    App app;
    app.insert_resource(Seen{});
    // Registered before the plugins, so only the set ordering puts it after their upkeep.
    app.add_systems(
        PreUpdate, SystemConfigs([](Res<AssetServer> assets, ResMut<Seen> seen,
                                    Res<Assets<AudioSource>> sounds) {
                       Seen& s = seen.write();
                       // Counts from 1 in the first update, and is shared with the system in Last,
                       // so both record the same frame number within one frame.
                       ++s.frame;
                       // The sound is requested only after this system is registered, so the
                       // system has no handle to ask about and looks through whatever the store
                       // holds.
                       sounds->for_each([&](AssetId<AudioSource> id, const AudioSource&) {
                           if (!s.loaded && assets->load_state(id.untyped()) == LoadState::Loaded) {
                               s.loaded = s.frame;
                           }
                       });
                   }).after(AssetSystems::Upkeep));
    app.add_systems(Last, [](ResMut<Seen> seen, Res<Assets<AudioSource>> sounds) {
        // Notes only the first frame with a filled store; later frames leave the value alone.
        if (!sounds->is_empty() && !seen->stored) {
            seen.write().stored = seen->frame;
        }
    });
    testing_media::add_media_plugins(app, temp.path());
    const Handle<AudioSource> sound =
        app.world().resource<AssetServer>().load<AudioSource>("a.ogg");
    ASSERT_TRUE(testing_media::update_until(
        app, [&] { return app.world().resource<Seen>().stored.has_value(); }));
    const Seen& seen = app.world().resource<Seen>();
    // Last runs after PreUpdate, and the wait ends in the frame that sets `stored`. Were the
    // PreUpdate system to run ahead of the upkeep, it would miss the delivery in that frame and
    // `loaded` would still be empty, so the two would differ.
    EXPECT_EQ(seen.loaded, seen.stored);
}

TEST_F(AssetPluginTest, InitialisingAnAssetTypeTwiceKeepsOneStore) {
    struct Note {
        int value = 0;
    };
    init_asset<Note>(app);
    // The address serves as the identity of the store: a second initialisation that replaced its
    // content would lose the note, and one that moved it would change the address.
    Assets<Note>* store = &app.world().resource<Assets<Note>>();
    // The handle is held through the frame below so that the upkeep has no reason to drop the
    // note.
    const Handle<Note> note = store->add(Note{7});
    init_asset<Note>(app);
    app.update();
    EXPECT_EQ(&app.world().resource<Assets<Note>>(), store);
    ASSERT_NE(store->get(note), nullptr);
    EXPECT_EQ(store->get(note)->value, 7);
}

TEST(AssetPlugin, InitAssetWithoutTheServerSaysWhatIsMissing) {
    App app;
    // Caught by hand because the message is checked as well as the type. An exception of another
    // type leaves the test and fails it.
    try {
        init_asset<Image>(app);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("AssetServer"), std::string::npos) << error.what();
    }
}

TEST(AssetPlugin, HandlesHeldByTheWorldOutliveTheStoresAtShutdown) {
    testing_media::TempFolder temp;
    testing_media::write_png(temp.path() / "a.png", 1, 1, {1, 2, 3, 4});
    struct HoldsImage {
        Handle<Image> image;
    };
    // Holds one handle to a loaded asset and two whose requests see no further frame, so teardown
    // meets both finished and unfinished loads.
    struct LaterResource {
        Handle<Image> loaded;
        Handle<Image> in_flight;
        Handle<AudioSource> missing;
    };
    {
        App app;
        testing_media::add_media_plugins(app, temp.path());
        AssetServer& server = app.world().resource<AssetServer>();
        const Handle<Image> image = server.load<Image>("a.png");
        ASSERT_TRUE(testing_media::update_until(
            app, [&] { return server.load_state(image.untyped_id()) == LoadState::Loaded; }));
        // The image is held by an entity as well as by a resource, so its handles are released
        // from two places in the world.
        app.world().spawn(HoldsImage{image});
        app.insert_resource(LaterResource{image, server.load<Image>("other.png"),
                                          server.load<AudioSource>("missing.ogg")});
        // Stores, server and every holder go in one teardown.
    }
    // Reaching this line is the result: the teardown above ended without a crash or a hang.
    SUCCEED();
}

}  // namespace
}  // namespace engine
