// The typed store and its handles: lookups, change versions, and dropping an asset when its
// last strong handle goes.
#include "engine/assets/assets.hpp"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each test fills a fresh store of one-string assets and checks what handles and ids see before
// and after a change. `add` returns a strong handle, and its id reaches the same value without
// holding it. Letting go of the last strong handle removes nothing by itself: `apply_drops` does
// that, so the tests call it before they expect a value to be gone. `remove` takes the value at
// once but leaves the slot to its handle. The closing tests repeat the ownership rules through
// handles whose type is erased.
struct Text {
    std::string value;
};

TEST(Assets, AddedAssetsLookUpByHandleAndId) {
    Assets<Text> store;
    const Handle<Text> a = store.add({"a"});
    const Handle<Text> b = store.add({"b"});

    ASSERT_NE(store.get(a), nullptr);
    EXPECT_EQ(store.get(a)->value, "a");
    EXPECT_EQ(store.get(b.id())->value, "b");
    EXPECT_TRUE(store.contains(a.id()));
    EXPECT_EQ(store.len(), 2u);
    EXPECT_TRUE(a.is_strong());
    EXPECT_NE(a.id(), b.id());

    std::string seen;
    store.for_each([&](AssetId<Text>, const Text& text) { seen += text.value; });
    EXPECT_EQ(seen, "ab");
}

TEST(Assets, UnknownAndDefaultHandlesLookUpAsNothing) {
    Assets<Text> store;
    Assets<Text> other;
    // Nothing is ever added to `store`, so the foreign id finds no value here. The test says
    // nothing about the ids of two filled stores.
    const Handle<Text> foreign = other.add({"x"});
    EXPECT_EQ(store.get(Handle<Text>()), nullptr);
    EXPECT_EQ(store.get(AssetId<Text>{7, 0}), nullptr);
    EXPECT_EQ(store.get_mut(Handle<Text>()), nullptr);
    EXPECT_FALSE(store.contains(foreign.id()));
    // 0 stands for "no such asset". It can't be mistaken for a real version, as an added asset
    // must start above 0.
    EXPECT_EQ(store.version(foreign.id()), 0u);
}

TEST(Assets, WriteAccessRaisesTheVersion) {
    Assets<Text> store;
    const Handle<Text> handle = store.add({"a"});
    const std::uint64_t added = store.version(handle.id());
    EXPECT_GT(added, 0u);

    // The result is dropped on purpose: the read itself is under test and must not look like a
    // change.
    store.get(handle);
    EXPECT_EQ(store.version(handle.id()), added);

    store.get_mut(handle)->value = "b";
    EXPECT_GT(store.version(handle.id()), added);
    EXPECT_EQ(store.get(handle)->value, "b");
}

TEST(Assets, SharedReadersKeepTheValueTheyTook) {
    Assets<Text> store;
    const Handle<Text> handle = store.add({"before"});
    const std::shared_ptr<const Text> reader = store.get_shared(handle.id());

    // The write must land in a value separate from the one `reader` shares. Writing in place would
    // change "before" under a reader that was promised a const value.
    store.get_mut(handle)->value = "after";
    EXPECT_EQ(reader->value, "before");
    EXPECT_EQ(store.get(handle)->value, "after");

    store.remove(handle.id());
    EXPECT_EQ(reader->value, "before");
}

TEST(Assets, RemoveTakesTheValueButKeepsTheHandleValid) {
    Assets<Text> store;
    const Handle<Text> handle = store.add({"a"});
    const std::optional<Text> removed = store.remove(handle.id());
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->value, "a");
    EXPECT_EQ(store.get(handle), nullptr);
    EXPECT_EQ(store.len(), 0u);
    EXPECT_FALSE(store.remove(handle.id()));
    // The handle is still alive, so its id still owns the slot and can be filled again. Once the
    // handle is gone and the slot is reused, the same call is refused.
    EXPECT_TRUE(store.insert(handle.id(), {"again"}));
    EXPECT_EQ(store.get(handle)->value, "again");
}

TEST(Assets, LastStrongHandleDropsTheAssetAtTheNextDropStep) {
    Assets<Text> store;
    std::optional<Handle<Text>> first = store.add({"a"});
    // The optionals let each strong handle be released at a chosen line. The weak handle can then
    // look the asset up without keeping it.
    std::optional<Handle<Text>> copy = *first;
    const Handle<Text> weak = first->weak();
    EXPECT_FALSE(weak.is_strong());

    first.reset();
    store.apply_drops();
    EXPECT_NE(store.get(weak), nullptr) << "a copy still holds it";

    copy.reset();
    EXPECT_NE(store.get(weak), nullptr) << "dropped only at the drop step";
    store.apply_drops();
    EXPECT_EQ(store.get(weak), nullptr);
    EXPECT_EQ(store.len(), 0u);
}

TEST(Assets, ReusedSlotDoesNotAnswerForTheDroppedId) {
    Assets<Text> store;
    AssetId<Text> old_id;
    {
        // The inner scope ends the only strong handle and leaves just the bare id behind.
        const Handle<Text> handle = store.add({"old"});
        old_id = handle.id();
    }
    store.apply_drops();
    const Handle<Text> fresh = store.add({"new"});
    EXPECT_EQ(fresh.id().index, old_id.index) << "the slot is reused";
    // Both ids share an index, so the rest of the id must tell them apart. Without that, the
    // insert below would overwrite "new" with "stale".
    EXPECT_EQ(store.get(old_id), nullptr);
    EXPECT_FALSE(store.insert(old_id, {"stale"}));
    EXPECT_EQ(store.get(fresh)->value, "new");
}

TEST(Assets, HandlesDroppedOnOtherThreadsAreCollected) {
    Assets<Text> store;
    std::vector<AssetId<Text>> ids;
    std::vector<Handle<Text>> handles;
    for (int i = 0; i < 100; ++i) {
        handles.push_back(store.add({std::to_string(i)}));
        ids.push_back(handles.back().id());
    }
    // Moving the vector into the closure makes the 100 last handles die on the other thread. The
    // join comes before `apply_drops`, so every release has happened by the time the store
    // collects.
    std::thread dropper([moved = std::move(handles)]() mutable { moved.clear(); });
    dropper.join();
    store.apply_drops();
    EXPECT_EQ(store.len(), 0u);
    for (const AssetId<Text>& id : ids) {
        EXPECT_FALSE(store.contains(id));
    }
}

TEST(UntypedHandle, ConvertsBackOnlyToItsOwnType) {
    Assets<Text> store;
    const Handle<Text> handle = store.add({"a"});
    const UntypedHandle untyped = handle;
    EXPECT_TRUE(untyped.is_strong());
    EXPECT_EQ(untyped.id(), handle.untyped_id());
    ASSERT_TRUE(untyped.typed<Text>());
    EXPECT_EQ(untyped.typed<Text>()->id(), handle.id());
    EXPECT_FALSE(untyped.typed<int>());
    EXPECT_FALSE(untyped.id().typed<int>());
}

TEST(UntypedHandle, KeepsItsAssetAlive) {
    Assets<Text> store;
    std::optional<Handle<Text>> handle = store.add({"a"});
    const AssetId<Text> id = handle->id();
    // The untyped copy is taken before the typed handle is reset, so the asset never loses its
    // last strong holder and the drop step leaves it.
    const UntypedHandle untyped = *handle;
    handle.reset();
    store.apply_drops();
    EXPECT_TRUE(store.contains(id));
}

}  // namespace
}  // namespace engine
