// Making an asset type known to an app: its store as a resource, registered with the asset
// server, and the per-frame delivery of finished loads into it.
#pragma once

#include <cstddef>

#include "engine/app/app.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/assets/asset_systems.hpp"
#include "engine/assets/assets.hpp"

namespace engine {

namespace detail {

// Marks an asset type whose upkeep is scheduled already.
template <class T>
struct AssetTypeInitialised {};

// Stores the values of T that finished loading and drops the unreferenced ones; the store counts
// as changed only when either happened.
template <class T>
void deliver_assets(ResMut<AssetServer> server, ResMut<Assets<T>> store) {
    Assets<T>& assets = store.bypass_change_detection();
    const std::size_t delivered = server.bypass_change_detection().deliver(assets);
    const std::size_t dropped = assets.apply_drops();
    if (delivered + dropped > 0) {
        store.write();
    }
}

}  // namespace detail

// Inserts `Assets<T>` (keeping one that exists), registers it with the `AssetServer` resource
// (which must exist: add `AssetPlugin` first) and schedules its upkeep in `PreUpdate`, in
// `AssetSystems::Upkeep`. Calling it again for the same type does nothing.
template <class T>
void init_asset(App& app) {
    World& world = app.world();
    if (world.contains_resource<detail::AssetTypeInitialised<T>>()) {
        return;
    }
    AssetServer& server = world.resource<AssetServer>();
    world.init_resource<Assets<T>>();
    // The store lives in a resource box whose address stays put, as the server requires.
    server.register_assets(world.resource<Assets<T>>());
    world.insert_resource(detail::AssetTypeInitialised<T>{});
    app.add_systems(PreUpdate, SystemConfigs(detail::deliver_assets<T>)
                                   .in_set(AssetSystems::Upkeep)
                                   .in_set(detail::AssetUpkeepStep::Deliver)
                                   .named("engine::assets::deliver_assets<" +
                                          detail::type_name(typeid(T)) + ">"));
}

}  // namespace engine
