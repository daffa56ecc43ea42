// Making an asset type known to an app: its store as a resource, registered with the asset
// server, the per-frame delivery of finished loads into it, its asset and load-failure events,
// and its handle type for inspection.
#pragma once

#include <cstddef>
#include <string>

#include "engine/app/app.hpp"
#include "engine/assets/asset_events.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/assets/asset_systems.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/detail/publish_asset_events.hpp"
#include "engine/assets/handle_reflect.hpp"
#include "engine/reflect/app_registry.hpp"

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
// `AssetSystems::Upkeep`. Registers `AssetEvent<T>` and `AssetLoadFailedEvent<T>`, published
// in `Last`, and `Handle<T>` for inspection when T has its path texts. Calling it again for the
// same type does nothing.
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
    const std::string type = detail::type_name(typeid(T));
    app.add_systems(PreUpdate, SystemConfigs(detail::deliver_assets<T>)
                                   .in_set(AssetSystems::Upkeep)
                                   .in_set(detail::AssetUpkeepStep::Deliver)
                                   .named("engine::assets::deliver_assets<" + type + ">"));

    app.add_event<AssetEvent<T>>();
    app.add_event<AssetLoadFailedEvent<T>>();
    world.resource<Assets<T>>().record_events();
    world.init_resource<detail::LoadFailuresByType>();
    world.resource<detail::LoadFailuresByType>().pending.try_emplace(typeid(T));
    app.add_systems(Last, SystemConfigs(detail::publish_asset_events<T>)
                              .named("engine::assets::publish_asset_events<" + type + ">"));
    if constexpr (Reflected<Handle<T>>) {
        register_type<Handle<T>>(app);
    }
}

}  // namespace engine
