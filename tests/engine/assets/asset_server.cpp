// The asset server against real files in a temporary asset folder: background loads, failures,
// dependency states, shared paths, drops and paths that try to leave the folder.
#include "engine/assets/asset_server.hpp"

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/image.hpp"
#include "engine/audio/audio_source.hpp"

#include "tests/common/media_files.hpp"
#include <sys/stat.h>

namespace engine {
namespace {

using testing_media::TempFolder;

// Drives an asset server directly, without an app: the fixture plays the engine's part by polling
// the server, delivering results to each store and applying drops once per frame. A test writes
// files, requests them, and repeats such frames until the states it waits for are reached. Load
// errors gather in the server until they are taken, so tests with several cases take them after
// each one. The stores must be registered before the first load of their type. Later tests build
// their own server to check registration, shutdown and path handling.
struct Collection {
    std::vector<UntypedHandle> files;
};

class AssetServerTest : public ::testing::Test {
  protected:
    // Registration comes before any test body, as loading a type without a registered store
    // throws. The collections are not registered here; add_collection passes their store with each
    // call.
    AssetServerTest() {
        std::filesystem::create_directories(root());
        server.register_assets(images);
        server.register_assets(sounds);
    }

    // A subfolder of the temporary folder, which leaves room for files that lie beside the asset
    // folder but outside it.
    std::filesystem::path root() const { return temp.path() / "assets"; }

    void write_image(const std::string& path, std::uint32_t w = 2, std::uint32_t h = 2) {
        testing_media::write_png(root() / path, w, h, pixels(w, h));
    }
    void write_sound(const std::string& path) {
        // 2205 samples at 22050 Hz: a tenth of a second.
        testing_media::write_bytes(
            root() / path,
            testing_media::encode_ogg(22050, 1, testing_media::sine(22050, 1, 2205, 440.0f, 0.5f)));
    }
    static std::vector<std::uint8_t> pixels(std::uint32_t w, std::uint32_t h) {
        // Widening `w` first makes the whole product std::size_t, so it cannot wrap in 32 bits.
        std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // The bytes run 11, 48, 85, 122 and so on, wrapping at 256: index 7 gives 270, stored
            // as 14. Neighbouring bytes differ, so swapped channels or rows would show in a
            // comparison.
            rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        return rgba;
    }

    // One frame's upkeep, as the engine runs it.
    void frame(bool deliver_images = true, bool deliver_sounds = true) {
        // Polling precedes delivery, so a load that has finished can reach its store in this same
        // frame. Passing false for a store holds its results back, which lets a test keep one kind
        // of asset pending.
        server.poll();
        if (deliver_images) {
            server.deliver(images);
        }
        if (deliver_sounds) {
            server.deliver(sounds);
        }
        // Drops are applied after delivery, and also for a store that was not delivered to.
        images.apply_drops();
        sounds.apply_drops();
    }

    // Runs frames until `done` holds; false after a generous wait (a hung load).
    bool run_until(const std::function<bool()>& done, bool deliver_images = true,
                   bool deliver_sounds = true) {
        // The steady clock is not affected by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            frame(deliver_images, deliver_sounds);
            // Checked after a frame, so at least one frame runs even if the condition held from
            // the start.
            if (done()) {
                return true;
            }
            // Yields to the background loads instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Loads a file that must fail, as an image or as a sound, and waits until it has.
    UntypedHandle load_until_failed(const std::string& path, bool image) {
        UntypedHandle handle = image ? UntypedHandle(server.load<Image>(path))
                                     : UntypedHandle(server.load<AudioSource>(path));
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded here and the helper goes on.
        EXPECT_TRUE(run_until([&] { return settled(handle.id()); }));
        EXPECT_EQ(server.load_state(handle.id()), LoadState::Failed);
        // The caller must keep this handle for as long as it asks about the failed asset.
        return handle;
    }

    bool settled(const UntypedAssetId& id) {
        // Looks at the asset's own state only; a collection therefore counts as settled before its
        // files do.
        const LoadState state = server.load_state(id);
        return state == LoadState::Loaded || state == LoadState::Failed;
    }

    // An in-memory collection of `files` that depends on each of them.
    Handle<Collection> add_collection(std::vector<UntypedHandle> files) {
        // The list is copied into the value, and the original is then moved on as the
        // dependencies, so both name the same files.
        Collection value{files};
        return server.add_with_dependencies(collections, std::move(value), std::move(files));
    }

    // Comes first because the server's initialiser below calls root(), which reads it.
    TempFolder temp;
    AssetServer server{AssetSettings{root().string(), 2}};
    Assets<Image> images;
    Assets<AudioSource> sounds;
    Assets<Collection> collections;
};

TEST_F(AssetServerTest, ImageAndSoundLoadInTheBackground) {
    write_image("images/a.png", 3, 2);
    write_sound("audio/a.ogg");
    // Nearest sampling with one axis changed differs from plain nearest, so settings replaced by a
    // preset on the way would be noticed.
    ImageSampler sampler = ImageSampler::nearest();
    sampler.address_mode_u = AddressMode::Repeat;

    const Handle<Image> image = server.load_with_settings<Image>("images/a.png", {sampler});
    const Handle<AudioSource> sound = server.load<AudioSource>("audio/a.ogg");
    EXPECT_TRUE(image.is_strong());
    // Holds straight after the request, before any frame has run.
    EXPECT_NE(server.load_state(image.untyped_id()), LoadState::NotLoaded);

    ASSERT_TRUE(
        run_until([&] { return settled(image.untyped_id()) && settled(sound.untyped_id()); }));
    EXPECT_EQ(server.load_state(image.untyped_id()), LoadState::Loaded);
    EXPECT_EQ(server.load_state(sound.untyped_id()), LoadState::Loaded);
    // A file without dependencies counts as loaded with them once it is loaded itself.
    EXPECT_TRUE(server.is_loaded_with_dependencies(image.untyped_id()));
    EXPECT_TRUE(server.take_load_errors().empty());

    const Image* loaded = images.get(image);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 3u);
    EXPECT_EQ(loaded->height, 2u);
    EXPECT_EQ(loaded->rgba8, pixels(3, 2));
    EXPECT_EQ(loaded->sampler, sampler);

    const AudioSource* decoded = sounds.get(sound);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->sample_rate, 22050);
    EXPECT_EQ(decoded->channels, 1);
    EXPECT_EQ(decoded->frames(), 2205u);
}

TEST_F(AssetServerTest, BrokenFilesFailWithOneErrorEach) {
    // These two begin with the opening bytes of their formats, "PNG" and "OggS", and then break
    // off into nonsense, so looking at the start alone would not reject them.
    testing_media::write_bytes(root() / "images/corrupt.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    testing_media::write_bytes(root() / "audio/corrupt.ogg", {'O', 'g', 'g', 'S', 0, 0, 9, 9});
    // A folder whose name looks like an image file.
    std::filesystem::create_directories(root() / "images/folder.png");
    const struct {
        std::string path;
        bool image;
    } cases[] = {
        {"images/missing.png", true}, {"images/corrupt.png", true}, {"images/folder.png", true},
        {"audio/missing.ogg", false}, {"audio/corrupt.ogg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const UntypedHandle handle = load_until_failed(c.path, c.image);
        EXPECT_EQ(server.recursive_dependency_load_state(handle.id()), LoadState::Failed);
        EXPECT_FALSE(server.is_loaded_with_dependencies(handle.id()));

        // Asking again for the same live asset neither reloads nor reports again.
        const UntypedHandle again = c.image ? UntypedHandle(server.load<Image>(c.path))
                                            : UntypedHandle(server.load<AudioSource>(c.path));
        // The first handle is still alive, so the path leads to the same asset although it has
        // failed.
        EXPECT_EQ(again.id(), handle.id());
        // Two frames give a second load or report time to appear.
        frame();
        frame();
        const std::vector<LoadError> errors = server.take_load_errors();
        // One error for two requests. Taking the errors here also empties the list for the next
        // case.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_FALSE(errors[0].reason.empty());
    }
    // A failed load leaves no entry in the store.
    EXPECT_EQ(images.len(), 0u);
    EXPECT_EQ(sounds.len(), 0u);
}

// Files and paths a careless or hostile user may leave: each fails once, saying what happened,
// and none is read whole when it is too large to be an asset.
TEST_F(AssetServerTest, HostileFilesAndPathsFailSayingWhatHappened) {
    // A readable image, so the cases that add a separator or a NUL to its name fail because of the
    // path and not the file.
    write_image("images/ok.png");
    // Each link points at the other, so following either one never reaches a file.
    std::filesystem::create_symlink("loop_b.png", root() / "images/loop_a.png");
    std::filesystem::create_symlink("loop_a.png", root() / "images/loop_b.png");
    std::filesystem::create_directories(root() / "images/folder.png");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // The load must find out what the path is without waiting on it, or the worker would hang.
    ASSERT_EQ(mkfifo((root() / "images/pipe.png").c_str(), 0600), 0);
    // Sparse: a gigabyte that takes no disk space.
    std::ofstream(root() / "images/huge.png").close();
    // 1 << 30 is 1073741824 bytes, four times the limit of 268435456 quoted in the expected
    // reason.
    std::filesystem::resize_file(root() / "images/huge.png", std::uintmax_t{1} << 30);
    testing_media::write_bytes(root() / "images/claims.png",
                               testing_media::png_claiming(16384, 16384));
    std::vector<std::uint8_t> long_sound =
        testing_media::encode_ogg(48000, 255, testing_media::sine(48000, 255, 4800, 440.0f, 0.5f));
    // The file holds 4800 frames, but its last position is rewritten to 48000 x 60 x 30 =
    // 86400000, half an hour. Over 255 channels that would be about 22 billion samples.
    testing_media::set_last_granule(long_sound, 48000LL * 60 * 30);
    testing_media::write_bytes(root() / "audio/claims.ogg", long_sound);

    // `reason` is a fragment to be found in the message, not the whole text. The long name has 307
    // + 4 = 311 characters, above the usual limit of 255 for one file name. The path with a NUL is
    // built with its length of 14, because without it the text would end at "images/ok".
    const struct {
        std::string path;
        bool image;
        const char* reason;
    } cases[] = {
        {"images/missing.png", true, "file not found"},
        {"images/loop_a.png", true, "too many levels of symbolic links"},
        {"images/" + std::string(307, 'n') + ".png", true, "file name too long"},
        {"images/ok.png/", true, "not a file: the path ends with a separator"},
        {".", true, "not a file: the path names the asset folder itself"},
        {std::string("images/ok\0.png", 14), true, "invalid path: it holds a NUL character"},
        {"", true, "invalid path: it is empty"},
        {"images/folder.png", true, "not a regular file"},
        {"images/pipe.png", true, "not a regular file"},
        {"images/huge.png", true,
         "file too large: 1073741824 bytes, more than the 268435456 an asset may have"},
        {"images/claims.png", true, "too small to hold its 16384x16384 image"},
        {"audio/claims.ogg", false, "sound too long: 86400000 frames of 255 channels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const UntypedHandle handle = load_until_failed(c.path, c.image);
        const std::vector<LoadError> errors = server.take_load_errors();
        ASSERT_EQ(errors.size(), 1u);
        // The error carries the path as it was requested, embedded NUL included, not a normalised
        // form.
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].reason.find(c.reason), std::string::npos) << errors[0].reason;
    }
    EXPECT_EQ(images.len(), 0u);
    EXPECT_EQ(sounds.len(), 0u);
}

TEST_F(AssetServerTest, PathsOutsideTheFolderAreNeverRead) {
    // A readable image beside the asset folder, reachable by each of these paths.
    testing_media::write_png(temp.path() / "secret.png", 1, 1, {1, 2, 3, 4});
    // An absolute path to an existing, readable image: only the rule about the folder can make it
    // fail.
    const std::string absolute = (temp.path() / "secret.png").string();
    // The relative forms climb out by "..": directly, after a step down into a subfolder, and
    // behind a leading "./".
    for (const std::string& path :
         {std::string("../secret.png"), std::string("images/../../secret.png"), absolute,
          std::string("./../secret.png"), std::string("")}) {
        SCOPED_TRACE(path);
        const Handle<Image> handle = server.load<Image>(path);
        ASSERT_TRUE(run_until([&] { return settled(handle.untyped_id()); }));
        // The image beside the folder is valid, so a load that did reach it would end as Loaded.
        EXPECT_EQ(server.load_state(handle.untyped_id()), LoadState::Failed);
        const std::vector<LoadError> errors = server.take_load_errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].path, path);
    }
    EXPECT_EQ(images.len(), 0u);
}

TEST_F(AssetServerTest, SamePathGivesTheSameAssetWhileItLives) {
    write_image("images/a.png");
    std::optional<Handle<Image>> first = server.load<Image>("images/a.png");
    // The "." segment is removed before the lookup, so this spelling finds the asset of the first
    // request.
    const Handle<Image> second = server.load<Image>("images/./a.png");
    EXPECT_EQ(first->id(), second.id());
    ASSERT_TRUE(run_until([&] { return settled(second.untyped_id()); }));
    // Two requests and two handles, yet one stored image.
    EXPECT_EQ(images.len(), 1u);
}

TEST_F(AssetServerTest, DroppingTheLastHandleFreesALoadedAsset) {
    write_image("images/a.png");
    std::optional<Handle<Image>> handle = server.load<Image>("images/a.png");
    // An id does not keep the asset alive, so it can be used below to ask about the asset after it
    // has gone.
    const UntypedAssetId id = handle->untyped_id();
    ASSERT_TRUE(run_until([&] { return settled(id); }));
    ASSERT_EQ(images.len(), 1u);

    handle.reset();
    // A single frame is enough to free the image and to have the server report it as not loaded.
    frame();
    EXPECT_EQ(images.len(), 0u);
    EXPECT_EQ(server.load_state(id), LoadState::NotLoaded);

    // Loading the path again starts a new asset.
    const Handle<Image> again = server.load<Image>("images/a.png");
    // The new asset has a new id, so an id left over from the dropped one cannot be mistaken for
    // it.
    EXPECT_NE(again.untyped_id(), id);
    ASSERT_TRUE(run_until([&] { return settled(again.untyped_id()); }));
    EXPECT_EQ(server.load_state(again.untyped_id()), LoadState::Loaded);
}

TEST_F(AssetServerTest, AssetDroppedWhileLoadingIsNotStored) {
    write_image("images/a.png", 64, 64);
    { const Handle<Image> handle = server.load<Image>("images/a.png"); }
    // Requested after the dropped image and bound to fail, so it puts nothing into the store that
    // the final count would include.
    const Handle<Image> marker = server.load<Image>("images/missing.png");
    // Loads run in order per worker; once the later one settled, give the first time too.
    ASSERT_TRUE(run_until([&] { return settled(marker.untyped_id()); }));
    // The marker may have been handled by another worker, so its end does not prove that the first
    // load is over; these frames give a late delivery the chance to show.
    for (int i = 0; i < 50; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(images.len(), 0u);
}

TEST_F(AssetServerTest, CollectionIsLoadedOnlyWhenAllThreeFilesAre) {
    write_sound("audio/one.ogg");
    write_sound("audio/two.ogg");
    write_image("images/three.png");
    // Keeps its own strong handles, so the files stay alive and their ids can be asked about
    // throughout the test.
    const Collection value{{server.load<AudioSource>("audio/one.ogg"),
                            server.load<AudioSource>("audio/two.ogg"),
                            server.load<Image>("images/three.png")}};
    const Handle<Collection> collection = add_collection(value.files);
    const UntypedAssetId id = collection.untyped_id();

    // The collection is in its store at once, with no frame needed.
    EXPECT_NE(collections.get(collection), nullptr);
    EXPECT_EQ(server.load_state(id), LoadState::Loaded);
    // No frame has delivered anything yet, so the collection is loaded itself but not with its
    // files.
    EXPECT_FALSE(server.is_loaded_with_dependencies(id));

    // The sounds arrive, the image is held back: two of three is not enough.
    ASSERT_TRUE(run_until(
        [&] {
            // Only the sounds are waited for. With image delivery switched off, the image stays
            // pending however soon its file has been read.
            return server.load_state(value.files[0].id()) == LoadState::Loaded &&
                   server.load_state(value.files[1].id()) == LoadState::Loaded;
        },
        false, true));
    // Direct and recursive states agree here because the files have no dependencies of their own.
    EXPECT_EQ(server.dependency_load_state(id), LoadState::Loading);
    EXPECT_EQ(server.recursive_dependency_load_state(id), LoadState::Loading);
    EXPECT_FALSE(server.is_loaded_with_dependencies(id));

    // Images are delivered again from here on, which supplies the third file.
    ASSERT_TRUE(run_until([&] { return server.is_loaded_with_dependencies(id); }));
    EXPECT_EQ(server.dependency_load_state(id), LoadState::Loaded);
    EXPECT_EQ(server.recursive_dependency_load_state(id), LoadState::Loaded);
}

TEST_F(AssetServerTest, CollectionFailsWhenOneFileFails) {
    write_sound("audio/one.ogg");
    write_sound("audio/two.ogg");
    const Collection value{{server.load<AudioSource>("audio/one.ogg"),
                            server.load<AudioSource>("audio/missing.ogg"),
                            server.load<AudioSource>("audio/two.ogg")}};
    const Handle<Collection> collection = add_collection(value.files);
    const UntypedAssetId id = collection.untyped_id();

    // Waits for all three, so the Failed state below is the final answer and not one seen while
    // other files were still loading.
    ASSERT_TRUE(run_until([&] {
        return settled(value.files[0].id()) && settled(value.files[1].id()) &&
               settled(value.files[2].id());
    }));
    // A failed file does not change the collection's own state, only the two states that look at
    // its dependencies.
    EXPECT_EQ(server.load_state(id), LoadState::Loaded);
    EXPECT_EQ(server.dependency_load_state(id), LoadState::Failed);
    EXPECT_EQ(server.recursive_dependency_load_state(id), LoadState::Failed);
    EXPECT_FALSE(server.is_loaded_with_dependencies(id));
    // Only the missing file reports an error; the collection that depends on it adds none.
    EXPECT_EQ(server.take_load_errors().size(), 1u);
}

TEST_F(AssetServerTest, RecursiveStateLooksThroughNestedCollections) {
    write_image("images/a.png");
    // No local handle to the image is kept: the stored collection holds it and keeps it alive.
    const Handle<Collection> inner = add_collection({server.load<Image>("images/a.png")});
    const Handle<Collection> outer = add_collection({inner});

    EXPECT_EQ(server.dependency_load_state(outer.untyped_id()), LoadState::Loaded)
        << "its one direct dependency is in memory";
    // The recursive state goes on through the inner collection to the image, which no frame has
    // delivered yet.
    EXPECT_EQ(server.recursive_dependency_load_state(outer.untyped_id()), LoadState::Loading);
    ASSERT_TRUE(run_until([&] { return server.is_loaded_with_dependencies(outer.untyped_id()); }));
}

TEST_F(AssetServerTest, UnknownHandlesReadNotLoaded) {
    // This store is never registered with the server, so its handle is valid in the store but
    // unknown to the server. Such an id, like that of a default handle, must read as NotLoaded and
    // not throw.
    Assets<Image> unregistered;
    const Handle<Image> foreign = unregistered.add({});
    for (const UntypedAssetId& id : {Handle<Image>().untyped_id(), foreign.untyped_id()}) {
        EXPECT_EQ(server.load_state(id), LoadState::NotLoaded);
        EXPECT_EQ(server.dependency_load_state(id), LoadState::NotLoaded);
        EXPECT_EQ(server.recursive_dependency_load_state(id), LoadState::NotLoaded);
        EXPECT_FALSE(server.is_loaded_with_dependencies(id));
    }
}

TEST(AssetServer, StoresMustBeRegisteredOnce) {
    TempFolder temp;
    AssetServer server(AssetSettings{temp.path().string(), 1});
    Assets<Image> images;
    // Without a store for the type, neither loading nor delivering is possible, and both throw at
    // once instead of reporting a failed load.
    EXPECT_THROW(server.load<Image>("a.png"), std::logic_error);
    EXPECT_THROW(server.deliver(images), std::logic_error);

    server.register_assets(images);
    // Registering the same store again is accepted. Only a different store of the same type is
    // refused, and results cannot be delivered to it either.
    server.register_assets(images);
    Assets<Image> second;
    EXPECT_THROW(server.register_assets(second), std::logic_error);
    EXPECT_THROW(server.deliver(second), std::logic_error);
}

TEST(AssetServer, ShutsDownWithLoadsInFlight) {
    TempFolder temp;
    testing_media::write_png(temp.path() / "a.png", 256, 256,
                             std::vector<std::uint8_t>(256 * 256 * 4, 200));
    Assets<Image> images;
    // Declared outside the inner block, so the handles and the store outlive the server.
    std::vector<Handle<Image>> handles;
    {
        AssetServer server(AssetSettings{temp.path().string(), 2});
        server.register_assets(images);
        // Makes 100 requests for 51 paths: "a.png" is asked for 50 times, and each missing name
        // once. No frame runs, so none of them is delivered before the server is destroyed.
        for (int i = 0; i < 50; ++i) {
            handles.push_back(server.load<Image>("a.png"));
            handles.push_back(server.load<Image>("missing" + std::to_string(i) + ".png"));
        }
    }
    // Strong handles must remain releasable after the server that issued them is gone.
    handles.clear();
    images.apply_drops();
    EXPECT_EQ(images.len(), 0u);
}

TEST(AssetFolder, RelativeFolderIsBesideTheExecutable) {
    // A relative folder is joined to the executable's folder and not to the working directory,
    // while an absolute one is taken as it stands. A default server uses "assets" by the same
    // rule.
    EXPECT_EQ(resolve_asset_root("assets"), executable_folder() / "assets");
    EXPECT_EQ(resolve_asset_root("/tmp/elsewhere"), std::filesystem::path("/tmp/elsewhere"));
    EXPECT_EQ(AssetServer().root(), executable_folder() / "assets");
}

TEST(AssetPath, NormalisesOrRejects) {
    // Dots and doubled separators are tidied away, but a ".." is refused even where it would stay
    // inside: "images/../a.png" is rejected, not turned into "a.png".
    const struct {
        const char* requested;
        std::optional<std::string> expected;
    } cases[] = {
        {"images/a.png", "images/a.png"},
        {"images/./a.png", "images/a.png"},
        {"images//a.png", "images/a.png"},
        {"images/../a.png", std::nullopt},
        {"..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"images/", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_asset_path(c.requested), c.expected) << c.requested;
        const AssetPathCheck checked = check_asset_path(c.requested);
        EXPECT_EQ(checked.normal, c.expected) << c.requested;
        // A reason is given exactly when there is no normal path, so a caller can rely on either
        // field to tell the outcomes apart.
        EXPECT_EQ(checked.reason.empty(), c.expected.has_value()) << c.requested;
    }
}

}  // namespace
}  // namespace engine
