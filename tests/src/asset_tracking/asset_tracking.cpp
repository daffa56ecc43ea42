// Asset collections in a headless app loading real files: each becomes a resource in the frame
// its last file arrives, in queue order when several arrive together, and never when one of its
// files fails; `all_assets_loaded` needs all three.
#include "src/asset_tracking.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/image.hpp"
#include "engine/audio/audio_source.hpp"

#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace spirewalk::asset_tracking {
namespace {

using engine::App;
using engine::AssetServer;
using engine::AudioSource;
using engine::Handle;
using engine::Image;
using engine::UntypedHandle;
using engine::World;

// A file whose load waits until the test opens the gate, to decide when it arrives.
struct GatedFile {};
// The test keeps this as a resource, and load_gated hands its future to the loader. Opening it
// lets every load that waits on that future finish.
struct Gate {
    // A promise cannot be copied. Held by a shared pointer, it lets the gate itself be copied,
    // with the copies sharing one promise.
    std::shared_ptr<std::promise<void>> open = std::make_shared<std::promise<void>>();
    // Members are initialised in the order they are declared, so `open` has to stay above this
    // line. A shared future is used because several loads may wait on it.
    std::shared_future<void> opened = open->get_future().share();
    bool is_open = false;

    void release() {
        // Setting a promise twice throws. The flag makes a second call harmless, which matters
        // because a test may open the gate and the fixture's destructor then releases it again.
        if (!is_open) {
            is_open = true;
            open->set_value();
        }
    }
};

}  // namespace
}  // namespace spirewalk::asset_tracking

// A specialisation has to be declared in a namespace that encloses the template and before its
// first use, so the test's own namespaces are closed above and reopened below.
template <>
struct engine::AssetLoader<spirewalk::asset_tracking::GatedFile> {
    // The settings carry the future into the load, which is static and has no other way to reach
    // the gate.
    struct Settings {
        std::shared_future<void> opened;
    };
    // The file's bytes are ignored. The load blocks whichever thread runs it until the gate is
    // released, then succeeds with an empty value.
    static LoadResult<spirewalk::asset_tracking::GatedFile> load(std::span<const std::uint8_t>,
                                                                 const Settings& settings) {
        settings.opened.wait();
        return LoadResult<spirewalk::asset_tracking::GatedFile>::ok({});
    }
};

namespace spirewalk::asset_tracking {
namespace {

// Stand-ins for the game's three collections.
struct ButtonSounds {
    // The tracking code learns what to wait for from dependencies(), so a handle left out of that
    // list would not hold the resource back.
    Handle<AudioSource> hover;
    Handle<AudioSource> press;
    std::vector<UntypedHandle> dependencies() const { return {hover, press}; }
};
struct StepSounds {
    std::vector<Handle<AudioSource>> steps;
    // The list is built from whatever the vector holds, so its length follows the number of steps
    // loaded, and an empty collection names no files.
    std::vector<UntypedHandle> dependencies() const { return {steps.begin(), steps.end()}; }
};
struct Pictures {
    Handle<Image> arrows;
    Handle<Image> interaction;
    std::vector<UntypedHandle> dependencies() const { return {arrows, interaction}; }
};
// A collection that also needs the file behind the test's `Gate`.
template <class C>
struct Gated {
    // The wrapped collection stays a member instead of a base, so Gated<C> is a type of its own
    // and becomes a resource separate from C.
    C inner;
    Handle<GatedFile> gated;
    std::vector<UntypedHandle> dependencies() const {
        // The gate's file is added to the inner list, so the collection is complete only when its
        // ordinary files and the gated one are all in.
        std::vector<UntypedHandle> files = inner.dependencies();
        files.push_back(gated);
        return files;
    }
};

ButtonSounds load_button_sounds(World& world) {
    AssetServer& server = world.resource<AssetServer>();
    // The handles are available at once, while the files behind them arrive in later frames.
    return {server.load<AudioSource>("audio/hover.ogg"),
            server.load<AudioSource>("audio/press.ogg")};
}
StepSounds load_step_sounds(World& world) {
    AssetServer& server = world.resource<AssetServer>();
    StepSounds sounds;
    for (int i = 1; i <= 4; ++i) {
        // The numbers run from 1 to 4, giving audio/step1.ogg to audio/step4.ogg, and must match
        // the files the fixture writes.
        sounds.steps.push_back(server.load<AudioSource>("audio/step" + std::to_string(i) + ".ogg"));
    }
    return sounds;
}
Pictures load_pictures(World& world) {
    AssetServer& server = world.resource<AssetServer>();
    return {server.load<Image>("images/arrows.png"), server.load<Image>("images/interaction.png")};
}
// The inner loader is a template argument, not a parameter, so each instance is a plain function
// taking only the World, the same shape as the ungated loaders that are registered.
template <class C, C (*load)(World&)>
Gated<C> load_gated(World& world) {
    // The Gate resource must already be in the world when this runs. Every gated collection asks
    // for the same path, so one release completes them all.
    return {load(world), world.resource<AssetServer>().load_with_settings<GatedFile>(
                             "gated.bin", {world.resource<Gate>().opened})};
}

// Each test gets a fresh folder of small real media files and an app that loads from it. The tests
// then register collections and run frames until the expected resources appear.
class AssetTrackingTest : public ::testing::Test {
  protected:
    AssetTrackingTest() {
        // These names have to agree with the paths in the load functions above, or a collection
        // would wait for a file that does not exist.
        for (const char* name : {"hover", "press", "step1", "step2", "step3", "step4"}) {
            testing_media::write_bytes(
                temp.path() / "audio" / (std::string(name) + ".ogg"),
                testing_media::encode_ogg(22050, 1,
                                          testing_media::sine(22050, 1, 2205, 440.0f, 0.5f)));
        }
        for (const char* name : {"arrows", "interaction"}) {
            // Two by two pixels at four bytes each make the sixteen bytes.
            testing_media::write_png(temp.path() / "images" / (std::string(name) + ".png"), 2, 2,
                                     std::vector<std::uint8_t>(16, 200));
        }
        // The content does not matter, because the gated loader ignores it, but the file has to
        // exist for its load to be reached.
        testing_media::write_bytes(temp.path() / "gated.bin", {1, 2, 3});
        // The tracking plugin first, so that only its ordering puts its poll after the
        // engine's upkeep.
        app.add_plugins(plugin);
        testing_media::add_media_plugins(app, temp.path());
    }
    // This body runs before the members are destroyed, so the gate is open by the time the app
    // shuts down. Only some tests insert a gate, hence the lookup that may return null.
    ~AssetTrackingTest() override {
        // A load still waiting on the gate would hold up the server's shutdown.
        if (Gate* gate = app.world().get_resource<Gate>()) {
            gate->release();
        }
    }

    template <class T>
    bool has() {
        return app.world().contains_resource<T>();
    }
    ResourceHandles& handles() { return app.world().resource<ResourceHandles>(); }
    // The asset type behind each finished handle, in order.
    std::vector<std::type_index> finished_types() {
        // Handles of different collections differ in type, so the list of types is enough to show
        // which finished and in what order.
        std::vector<std::type_index> types;
        for (const UntypedHandle& handle : handles().finished) {
            types.push_back(handle.id().type);
        }
        return types;
    }
    // A dependency carries its type only at run time, so each is tried as a sound and as an image
    // and must be stored as one of them. A gated file is neither, so this would return false for a
    // Gated collection.
    template <class T>
    bool files_stored(const T& collection) {
        auto& sounds = app.world().resource<engine::Assets<AudioSource>>();
        auto& images = app.world().resource<engine::Assets<Image>>();
        for (const UntypedHandle& file : collection.dependencies()) {
            const auto sound = file.id().typed<AudioSource>();
            const auto image = file.id().typed<Image>();
            if (!(sound && sounds.contains(*sound)) && !(image && images.contains(*image))) {
                return false;
            }
        }
        return true;
    }

    // The folder is declared before the app and so outlives it: members are destroyed in reverse
    // order, and loads still running at shutdown find their files in place.
    testing_media::TempFolder temp;
    App app;
};

TEST_F(AssetTrackingTest, CollectionsArriveInTheFrameTheirFilesDo) {
    register_asset_resource(app, load_button_sounds);
    register_asset_resource(app, load_step_sounds);
    register_asset_resource(app, load_pictures);
    // Registering only queues the collections. None can finish before the first update.
    ASSERT_EQ(handles().waiting.size(), 3u);

    // Checked at the end of every frame: a resource exists exactly when its files are stored.
    struct Mismatches {
        // The count is a resource so that the system below can add to it from inside the app and
        // the test can read it afterwards.
        int count = 0;
    };
    app.init_resource<Mismatches>();
    // Running in the last schedule lets the check see the frame's final state, after both the
    // arriving files and the tracking code have had their turn.
    app.add_systems(engine::Last, [](World& world) {
        auto& store = world.resource<engine::Assets<ButtonSounds>>();
        int wrong = 0;
        store.for_each([&](engine::AssetId<ButtonSounds>, const ButtonSounds& sounds) {
            const auto& audio = world.resource<engine::Assets<AudioSource>>();
            const bool files =
                audio.contains(sounds.hover.id()) && audio.contains(sounds.press.id());
            // The two sides differ both when the resource comes before its files and when it comes
            // late, so either mistake adds one for that frame. A late insert would go unnoticed if
            // only the end state were checked.
            wrong += files != world.contains_resource<ButtonSounds>() ? 1 : 0;
        });
        world.resource<Mismatches>().count += wrong;
    });

    ASSERT_TRUE(testing_media::update_until(
        app, [&] { return has<ButtonSounds>() && has<StepSounds>() && has<Pictures>(); }));
    EXPECT_EQ(app.world().resource<Mismatches>().count, 0);
    EXPECT_TRUE(handles().waiting.empty());
    ASSERT_EQ(handles().finished.size(), 3u);
    const ButtonSounds& sounds = app.world().resource<ButtonSounds>();
    EXPECT_TRUE(files_stored(sounds));
    EXPECT_TRUE(files_stored(app.world().resource<StepSounds>()));
    EXPECT_TRUE(files_stored(app.world().resource<Pictures>()));
    EXPECT_EQ(app.world().resource<StepSounds>().steps.size(), 4u);
}

TEST_F(AssetTrackingTest, CollectionsArrivingTogetherGoInQueueOrder) {
    using GatedPictures = Gated<Pictures>;
    using GatedButtons = Gated<ButtonSounds>;
    using GatedSteps = Gated<StepSounds>;
    // The gate goes in before the registrations because load_gated reads it from the world.
    app.insert_resource(Gate{});
    engine::init_asset<GatedFile>(app);
    // The pictures are registered first and the steps last, and the expected list at the end
    // repeats this order.
    register_asset_resource(app, load_gated<Pictures, load_pictures>);
    register_asset_resource(app, load_gated<ButtonSounds, load_button_sounds>);
    register_asset_resource(app, load_gated<StepSounds, load_step_sounds>);
    // The ordinary files are two button sounds and four steps, six in this store, and two pictures
    // in the image store.
    const auto& sounds = app.world().resource<engine::Assets<AudioSource>>();
    const auto& images = app.world().resource<engine::Assets<Image>>();
    // Every file but the shared gated one is in; the gate then completes all three at once.
    ASSERT_TRUE(
        testing_media::update_until(app, [&] { return sounds.len() == 6u && images.len() == 2u; }));
    EXPECT_TRUE(handles().finished.empty());
    app.world().resource<Gate>().release();
    // The wait ends with the first frame that finishes anything, and no update follows before the
    // next check. A collection that needed one more frame would therefore fail it.
    ASSERT_TRUE(testing_media::update_until(app, [&] { return !handles().finished.empty(); }));
    EXPECT_TRUE(has<GatedPictures>() && has<GatedButtons>() && has<GatedSteps>())
        << "all three in the frame the shared file arrived";
    EXPECT_EQ(finished_types(),
              (std::vector<std::type_index>{typeid(GatedPictures), typeid(GatedButtons),
                                            typeid(GatedSteps)}));
}

TEST_F(AssetTrackingTest, ASlowCollectionDoesNotHoldUpLaterOnes) {
    using GatedButtons = Gated<ButtonSounds>;
    app.insert_resource(Gate{});
    engine::init_asset<GatedFile>(app);
    // The gated collection goes to the front of the queue, where it would block the other two if
    // the poll stopped at the first unfinished entry.
    register_asset_resource(app, load_gated<ButtonSounds, load_button_sounds>);
    register_asset_resource(app, load_step_sounds);
    register_asset_resource(app, load_pictures);
    ASSERT_TRUE(
        testing_media::update_until(app, [&] { return has<StepSounds>() && has<Pictures>(); }));
    // Some extra frames after the others are in give the gated collection a chance to appear
    // wrongly.
    for (int frame = 0; frame < 5; ++frame) {
        app.update();
    }
    EXPECT_FALSE(has<GatedButtons>());
    ASSERT_EQ(handles().waiting.size(), 1u);
    // A waiting entry is a pair whose first part is the collection's handle, so its asset type
    // tells which collection is still queued.
    EXPECT_EQ(handles().waiting.front().first.id().type, std::type_index(typeid(GatedButtons)));

    app.world().resource<Gate>().release();
    ASSERT_TRUE(testing_media::update_until(app, [&] { return has<GatedButtons>(); }));
    EXPECT_TRUE(handles().waiting.empty());
    // The order here is that of completion: the collection registered first comes last because its
    // file arrived last.
    EXPECT_EQ(finished_types(), (std::vector<std::type_index>{typeid(StepSounds), typeid(Pictures),
                                                              typeid(GatedButtons)}));
}

TEST_F(AssetTrackingTest, AMissingFileKeepsItsCollectionOutForGood) {
    // The file is removed before registration, because registering starts the loads.
    std::filesystem::remove(temp.path() / "audio" / "step3.ogg");
    register_asset_resource(app, load_button_sounds);
    register_asset_resource(app, load_step_sounds);
    register_asset_resource(app, load_pictures);
    ASSERT_TRUE(
        testing_media::update_until(app, [&] { return has<ButtonSounds>() && has<Pictures>(); }));
    // The other two collections may finish before the missing file is reported, so more frames are
    // run before concluding that the steps stay out.
    for (int frame = 0; frame < 30; ++frame) {
        app.update();
    }
    EXPECT_FALSE(has<StepSounds>());
    // A failed collection is neither dropped nor finished. It stays in the waiting list, so an
    // empty list means that everything registered has arrived.
    ASSERT_EQ(handles().waiting.size(), 1u);
    EXPECT_EQ(handles().waiting.front().first.id().type, std::type_index(typeid(StepSounds)));
    EXPECT_EQ(handles().finished.size(), 2u);
    EXPECT_TRUE(app.world().contains_resource<AssetServer>()) << "the poll puts the server back";
}

TEST_F(AssetTrackingTest, InsertReplacesAnEarlierResourceAndIgnoresUnknownHandles) {
    // This one is default-built and names no loaded files, so a strong `hover` handle further down
    // can only come from the loaded collection that replaced it.
    app.insert_resource(ButtonSounds{});
    register_asset_resource(app, load_button_sounds);
    ASSERT_TRUE(testing_media::update_until(app, [&] { return handles().waiting.empty(); }));
    EXPECT_TRUE(app.world().resource<ButtonSounds>().hover.is_strong());

    // The only finished handle belongs to ButtonSounds, so asking for Pictures with it finds no
    // such asset and must insert nothing. The default handle below refers to no asset at all and
    // has the same result.
    insert_loaded_resource<Pictures>(app.world(), handles().finished.front());
    insert_loaded_resource<Pictures>(app.world(), UntypedHandle());
    EXPECT_FALSE(has<Pictures>());
}

TEST(AssetTracking, RegisteringBeforeThePluginStopsTheBuild) {
    testing_media::TempFolder temp;
    App app;
    // Only the media plugins are added here, so the ResourceHandles that the tracking plugin would
    // provide are absent.
    testing_media::add_media_plugins(app, temp.path());
    try {
        register_asset_resource(app, load_pictures);
        FAIL() << "registered without ResourceHandles";
    } catch (const std::runtime_error& error) {
        // The message must name the missing resource, so that the person who put the plugins in
        // the wrong order can see the cause.
        EXPECT_NE(std::string(error.what()).find("ResourceHandles"), std::string::npos)
            << error.what();
    }
}

TEST(AssetTracking, AllAssetsLoadedNeedsAllThree) {
    struct Case {
        bool a, b, c;
    };
    // Each bit of the mask stands for one collection, so 0 to 7 covers every combination. Mask 3,
    // for instance, has the buttons and steps but no pictures and must give false.
    for (int mask = 0; mask < 8; ++mask) {
        const Case c{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
        SCOPED_TRACE(mask);
        // A new world for each mask keeps resources from an earlier combination out of this one.
        World world;
        if (c.a) {
            world.insert_resource(ButtonSounds{});
        }
        if (c.b) {
            world.insert_resource(StepSounds{});
        }
        if (c.c) {
            world.insert_resource(Pictures{});
        }
        const engine::Condition condition(all_assets_loaded<StepSounds, ButtonSounds, Pictures>);
        auto system = condition.instantiate();
        // Only mask 7 has all three bits set, so it is the single case in which the condition
        // holds.
        EXPECT_EQ(engine::evaluate_condition(*system, world), mask == 7);
    }
}

}  // namespace
}  // namespace spirewalk::asset_tracking
