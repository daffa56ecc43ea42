// Asset events: what a store records, what the asset plugin publishes in `Last` for real files
// (additions, loads with all dependencies, one failure event per failed file naming its path
// and error), and the handle type entered for inspection.
#include "engine/assets/asset_events.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_plugin.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/assets/image.hpp"
#include "engine/assets/init_asset.hpp"
#include "engine/reflect/app_registry.hpp"
#include "engine/reflect/reflect_ref.hpp"

#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace engine {
namespace {

// Checks events at two levels: a bare store whose recorded events are taken directly, and a
// headless app in which reader systems copy what is published in `Last` into a resource. The
// fixture adds the media plugins, then the record type, then one reader system per asset type. A
// test requests files, runs frames until the ids are loaded or failed, and compares the collected
// lists. Those lists are not cleared between frames, so a count covers everything since the app
// was built.
struct Note {
    int value = 0;
};

// A record of handles that is an asset type of its own, with its path texts.
struct Album {
    std::vector<Handle<Image>> pictures;
};

}  // namespace
}  // namespace engine

// The specialisation stands outside the unnamed namespace, and must come before the first use that
// would instantiate the primary template for this type. Its two texts join into
// `tests::assets::Album`, which the handle test at the end expects inside `engine::Handle<...>`.
template <>
struct engine::TypePath<engine::Album> {
    static constexpr std::string_view short_name = "Album";
    static constexpr std::string_view module_path = "tests::assets";
};

namespace engine {
namespace {

using Kind = AssetEvent<Note>::Kind;

TEST(AssetStoreEvents, RecordsAdditionsChangesAndRemovalsOnceAsked) {
    Assets<Note> quiet;
    (void)quiet.add(Note{1});
    // Without a call to record_events() an addition leaves nothing to take.
    EXPECT_TRUE(quiet.take_events().empty());

    Assets<Note> store;
    store.record_events();
    Handle<Note> kept = store.add(Note{1});
    // Held in an optional so that this one handle can be released midway while `kept` lives on.
    std::optional<Handle<Note>> dropped = store.add(Note{2});
    // Copied out now because the optional is empty after the reset, while the expected list still
    // names this id.
    const AssetId<Note> dropped_id = dropped->id();
    // Writing through get_mut and inserting over an id already in use each count as a
    // modification. Together they give the two Modified entries, and the insert gives no second
    // Added.
    store.get_mut(kept)->value = 3;
    store.insert(kept.id(), Note{4});
    dropped.reset();
    // Turns the released handle into a removal. It runs before the explicit remove below, which is
    // why the dropped id comes first among the two Removed entries.
    store.apply_drops();
    (void)store.remove(kept.id());
    // A second removal of the same id reports false and records nothing: the expected list has a
    // single Removed for it.
    EXPECT_FALSE(store.remove(kept.id()));

    const std::vector<AssetEvent<Note>> expected{
        {Kind::Added, kept.id()},    {Kind::Added, dropped_id},   {Kind::Modified, kept.id()},
        {Kind::Modified, kept.id()}, {Kind::Removed, dropped_id}, {Kind::Removed, kept.id()},
    };
    EXPECT_EQ(store.take_events(), expected);
    // Taking hands the events over and leaves the record empty.
    EXPECT_TRUE(store.take_events().empty());
}

// Every asset event and failure of one type seen by a reader in `Last`, frame after frame.
template <class T>
struct Seen {
    std::vector<AssetEvent<T>> events;
    std::vector<AssetLoadFailedEvent<T>> failures;
};

// Initialises the collecting resource before adding the system that writes to it. Each asset type
// gets its own resource and its own system, so image events cannot show up among album events.
template <class T>
void watch(App& app) {
    app.init_resource<Seen<T>>();
    app.add_systems(Last, [](EventReader<AssetEvent<T>> events,
                             EventReader<AssetLoadFailedEvent<T>> failures, ResMut<Seen<T>> seen) {
        for (const AssetEvent<T>* event : events.read()) {
            // Stores a copy, not the pointer from the reader, so that a test can compare it many
            // frames later.
            seen.write().events.push_back(*event);
        }
        for (const AssetLoadFailedEvent<T>* failure : failures.read()) {
            seen.write().failures.push_back(*failure);
        }
    });
}

class PublishedAssetEvents : public ::testing::Test {
  protected:
    PublishedAssetEvents() {
        // The plugins come first because init_asset throws when there is no asset server. Images
        // need no init_asset here, only the test's own record type does.
        testing_media::add_media_plugins(app, temp.path());
        init_asset<Album>(app);
        watch<Image>(app);
        watch<Album>(app);
    }

    AssetServer& server() { return app.world().resource<AssetServer>(); }
    void write_image(const std::string& path) {
        testing_media::write_png(temp.path() / path, 1, 1, {255, 0, 0, 255});
    }
    bool settled(const UntypedAssetId& id) {
        // The recursive state is used because a record is itself loaded as soon as it is added;
        // only this state waits for its files. Failed counts as settled too, so waiting also ends
        // for a broken file.
        const LoadState state = server().recursive_dependency_load_state(id);
        return state == LoadState::Loaded || state == LoadState::Failed;
    }
    // Frames until every id is settled, then a few more for late duplicates to show.
    void settle(const std::vector<UntypedAssetId>& ids) {
        // The assertion returns from this helper alone, so after a timeout the calling test still
        // runs its own checks.
        ASSERT_TRUE(testing_media::update_until(app, [&] {
            for (const UntypedAssetId& id : ids) {
                if (!settled(id)) {
                    return false;
                }
            }
            return true;
        }));
        for (int i = 0; i < 5; ++i) {
            app.update();
        }
    }
    template <class T>
    Seen<T>& seen() {
        return app.world().resource<Seen<T>>();
    }
    template <class T>
    std::size_t count(typename AssetEvent<T>::Kind kind, AssetId<T> id) {
        std::size_t n = 0;
        for (const AssetEvent<T>& event : seen<T>().events) {
            // The conditional binds loosest, so this adds 1 when both kind and id match and 0
            // otherwise.
            n += event.kind == kind && event.id == id ? 1u : 0u;
        }
        return n;
    }

    // Declared before the app and therefore destroyed after it, so the folder is still there while
    // the app shuts down.
    testing_media::TempFolder temp;
    App app;
};

TEST_F(PublishedAssetEvents, ALoadedFileIsAddedAndLoadedOnce) {
    write_image("a.png");
    const Handle<Image> image = server().load<Image>("a.png");
    settle({image.untyped_id()});
    // Comparing the whole list fixes the order, Added before LoadedWithDependencies, and also
    // rules out duplicates from the extra frames.
    EXPECT_EQ(seen<Image>().events,
              (std::vector<AssetEvent<Image>>{
                  {AssetEvent<Image>::Kind::Added, image.id()},
                  {AssetEvent<Image>::Kind::LoadedWithDependencies, image.id()}}));
    EXPECT_TRUE(seen<Image>().failures.empty());
}

TEST_F(PublishedAssetEvents, AFailedFileGivesOneFailureNamingItsPathAndError) {
    // Three bytes cannot even hold the eight-byte PNG signature.
    testing_media::write_bytes(temp.path() / "broken.png", {1, 2, 3});
    const Handle<Image> missing = server().load<Image>("missing.png");
    const Handle<Image> broken = server().load<Image>("broken.png");
    settle({missing.untyped_id(), broken.untyped_id()});

    ASSERT_EQ(seen<Image>().failures.size(), 2u);
    // Which file fails first is left open, so each failure is matched by its id before its path is
    // compared.
    for (const AssetLoadFailedEvent<Image>& failure : seen<Image>().failures) {
        EXPECT_TRUE(failure.id == missing.id() || failure.id == broken.id());
        EXPECT_EQ(failure.path, failure.id == missing.id() ? "missing.png" : "broken.png");
        EXPECT_FALSE(failure.error.empty());
    }
    // With two failures, both from the known ids, differing ids prove that each file reported
    // exactly once.
    EXPECT_NE(seen<Image>().failures[0].id, seen<Image>().failures[1].id);
    EXPECT_TRUE(seen<Image>().events.empty());
    // Failures are published per asset type, so the readers for the record type see none of these.
    EXPECT_TRUE(seen<Album>().failures.empty());
}

TEST_F(PublishedAssetEvents, ARecordIsLoadedWithDependenciesOnlyWhenAllItsFilesAre) {
    write_image("a.png");
    write_image("b.png");
    Album album{{server().load<Image>("a.png"), server().load<Image>("b.png")}};
    // The handles are copied before `album` is moved into the call below; taken afterwards, the
    // list of dependencies could come out empty.
    std::vector<UntypedHandle> files{album.pictures.begin(), album.pictures.end()};
    const Handle<Album> handle = server().add_with_dependencies(
        app.world().resource<Assets<Album>>(), std::move(album), std::move(files));

    // One frame is enough to publish the addition, whether or not the files have arrived.
    app.update();
    EXPECT_EQ(count<Album>(AssetEvent<Album>::Kind::Added, handle.id()), 1u);
    settle({handle.untyped_id()});
    EXPECT_EQ(count<Album>(AssetEvent<Album>::Kind::LoadedWithDependencies, handle.id()), 1u);
    // Nothing about the record may follow its completion, even in the extra frames that settle()
    // runs.
    EXPECT_EQ(seen<Album>().events.back().kind, AssetEvent<Album>::Kind::LoadedWithDependencies);
}

TEST_F(PublishedAssetEvents, ARecordWithAFailedFileIsNeverLoaded) {
    write_image("a.png");
    Album album{{server().load<Image>("a.png"), server().load<Image>("missing.png")}};
    std::vector<UntypedHandle> files{album.pictures.begin(), album.pictures.end()};
    const Handle<Album> handle = server().add_with_dependencies(
        app.world().resource<Assets<Album>>(), std::move(album), std::move(files));
    // The missing file turns the recursive state to Failed, which is what ends this wait.
    settle({handle.untyped_id()});

    EXPECT_EQ(count<Album>(AssetEvent<Album>::Kind::Added, handle.id()), 1u);
    // A failed file holds back only this event; the record itself was still added and announced.
    EXPECT_EQ(count<Album>(AssetEvent<Album>::Kind::LoadedWithDependencies, handle.id()), 0u);
    EXPECT_EQ(seen<Image>().failures.size(), 1u);
}

TEST_F(PublishedAssetEvents, EventsAreReadableFromTheLastScheduleOfTheirFrame) {
    // Added straight to the store, not through the server, so only Added is expected and no
    // LoadedWithDependencies.
    const Handle<Album> handle = app.world().resource<Assets<Album>>().add(Album{});
    app.update();
    EXPECT_EQ(seen<Album>().events,
              (std::vector<AssetEvent<Album>>{{AssetEvent<Album>::Kind::Added, handle.id()}}));
    app.update();
    // The size stays at one after another frame: the event is neither published nor read twice.
    EXPECT_EQ(seen<Album>().events.size(), 1u);
}

TEST(AssetHandleInspection, TheHandleTypeIsRegisteredUnderTheAssetsPath) {
    App app;
    app.add_plugins(AssetPlugin{});
    init_asset<Album>(app);
    const auto registry = app.world().resource<AppTypeRegistry>().read();
    const TypeRegistration* handle = registry->get<Handle<Album>>();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->type_path(), "engine::Handle<tests::assets::Album>");
    EXPECT_EQ(handle->type_info().kind(), ReflectKind::Opaque);

    // Built from bare ids, so no store has to hold the assets. Equality follows the id: {3, 1}
    // matches {3, 1} and differs from {4, 1}.
    const Handle<Album> a = Handle<Album>::weak_from_id({3u, 1u});
    const Handle<Album> same = Handle<Album>::weak_from_id({3u, 1u});
    const Handle<Album> other = Handle<Album>::weak_from_id({4u, 1u});
    EXPECT_EQ(handle->from_ptr(&a).reflect_partial_eq(ReflectRef::of(same)), true);
    EXPECT_EQ(handle->from_ptr(&a).reflect_partial_eq(ReflectRef::of(other)), false);
}

}  // namespace
}  // namespace engine
