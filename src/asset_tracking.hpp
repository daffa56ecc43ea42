// Asset collections: records of handles that become world resources only once every file they
// refer to has loaded. A module registers its collection type at build time; a poll in
// `PreUpdate` inserts each collection as a resource in the frame its last file arrives.
//
// A collection type T is copyable (copies share the files through their own strong handles) and
// lists its file handles with `std::vector<engine::UntypedHandle> dependencies() const`; its
// loader is a plain function `T load(engine::World&)` that starts every load through the
// `engine::AssetServer` resource and returns at once.
#pragma once

#include <concepts>
#include <deque>
#include <utility>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/handle.hpp"
#include "engine/assets/init_asset.hpp"

namespace spirewalk::asset_tracking {

template <class T>
concept AssetCollection = std::copy_constructible<T> && std::movable<T> &&
    requires(const T& collection) {
    { collection.dependencies() } -> std::convertible_to<std::vector<engine::UntypedHandle>>;
};

// Inserts the collection a handle refers to as a world resource, if it is in its store.
using InsertLoadedResource = void (*)(engine::World&, const engine::UntypedHandle&);

struct ResourceHandles {
    // Collections whose files are not all loaded yet, oldest first.
    std::deque<std::pair<engine::UntypedHandle, InsertLoadedResource>> waiting;
    // Collections inserted as resources, in the order of insertion; held only to keep them.
    std::vector<engine::UntypedHandle> finished;
};

// Looks the collection up in `Assets<T>` and inserts a copy as the resource T (replacing one
// there); does nothing when the store or the collection is absent.
template <AssetCollection T>
void insert_loaded_resource(engine::World& world, const engine::UntypedHandle& handle) {
    const auto id = handle.id().typed<T>();
    const auto* store = world.get_resource<engine::Assets<T>>();
    if (!id || store == nullptr) {
        return;
    }
    if (const T* collection = store->get(*id)) {
        world.insert_resource(T(*collection));
    }
}

// Registers T as an asset type, builds the collection with `load` (its files start loading
// now), adds it to the asset server depending on every handle it lists, and queues it. Needs
// `plugin` (for `ResourceHandles`) and the engine's `AssetPlugin`; a missing one stops the
// build with the world's missing-resource error.
template <AssetCollection T>
void register_asset_resource(engine::App& app, T (*load)(engine::World&)) {
    engine::init_asset<T>(app);
    engine::World& world = app.world();
    T collection = load(world);
    std::vector<engine::UntypedHandle> files = collection.dependencies();
    const engine::Handle<T> handle = world.resource<engine::AssetServer>().add_with_dependencies(
        world.resource<engine::Assets<T>>(), std::move(collection), std::move(files));
    world.resource<ResourceHandles>().waiting.emplace_back(handle.untyped(),
                                                           &insert_loaded_resource<T>);
}

// Exclusive, each frame in `PreUpdate` after the engine's asset upkeep: examines every waiting
// collection once, in queue order, inserting those loaded with all their dependencies and
// putting the rest back in order. While it runs, `ResourceHandles` and the `AssetServer` are
// out of the world.
void load_resource_assets(engine::World& world);

// True when all three collections exist as resources. Written over the collection types so
// that it can name them where they are defined: the loading screen uses
// `all_assets_loaded<PlayerAssets, InteractionAssets, HintAssets>` as its condition.
template <class A, class B, class C>
bool all_assets_loaded(engine::OptRes<A> a, engine::OptRes<B> b, engine::OptRes<C> c) {
    return a && b && c;
}

// `ResourceHandles` (unless present) and `load_resource_assets` in `PreUpdate`.
void plugin(engine::App& app);

}  // namespace spirewalk::asset_tracking
