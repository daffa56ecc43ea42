// The once-a-frame publishing of one asset type's events: what its store recorded, the assets
// now loaded with all their dependencies, and the failed loads of that type.
#pragma once

#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/asset_events.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/load_state.hpp"
#include "engine/ecs/ecs.hpp"

namespace engine::detail {

// The failed loads of each registered asset type, from the server's poll to the type's
// publishing. Only types with an entry collect any.
struct LoadFailuresByType {
    std::unordered_map<std::type_index, std::vector<LoadError>> pending;
};

// The assets of T that the server tracks and that are not yet loaded with their dependencies,
// in the order they were added; each is announced once, or dropped when it fails or goes.
template <class T>
struct AwaitingDependencies {
    std::vector<AssetId<T>> ids;
};

template <class T>
void publish_asset_events(ResMut<Assets<T>> store, Res<AssetServer> server,
                          ResMut<LoadFailuresByType> failures,
                          Local<AwaitingDependencies<T>> awaiting,
                          EventWriter<AssetEvent<T>> events,
                          EventWriter<AssetLoadFailedEvent<T>> failed) {
    for (const AssetEvent<T>& event : store.bypass_change_detection().take_events()) {
        if (event.kind == AssetEvent<T>::Kind::Added &&
            server->load_state(event.id.untyped()) != LoadState::NotLoaded) {
            awaiting->ids.push_back(event.id);
        }
        events.send(event);
    }
    std::erase_if(awaiting->ids, [&](AssetId<T> id) {
        if (!store->contains(id)) {
            return true;
        }
        const UntypedAssetId untyped = id.untyped();
        if (server->is_loaded_with_dependencies(untyped)) {
            events.send({AssetEvent<T>::Kind::LoadedWithDependencies, id});
            return true;
        }
        return server->load_state(untyped) == LoadState::Failed ||
               server->recursive_dependency_load_state(untyped) == LoadState::Failed;
    });
    const auto found = failures.bypass_change_detection().pending.find(typeid(T));
    if (found == failures->pending.end()) {
        return;
    }
    for (LoadError& failure : std::exchange(found->second, {})) {
        failed.send({failure.id.typed<T>().value_or(AssetId<T>{}), std::move(failure.path),
                     std::move(failure.reason)});
    }
}

}  // namespace engine::detail
