// The per-frame poll of the asset collections and the plugin that schedules it.
#include "src/asset_tracking.hpp"

#include <cstddef>

#include "engine/assets/asset_systems.hpp"
#include "engine/assets/load_state.hpp"

namespace spirewalk::asset_tracking {

namespace {

// Holds a resource outside the world and puts it back when done, also if an insert throws.
template <class T>
class TakenResource {
  public:
    explicit TakenResource(engine::World& world)
        : world_(world), value_(std::move(world.resource<T>())) {
        world_.remove_resource<T>();
    }
    TakenResource(const TakenResource&) = delete;
    TakenResource& operator=(const TakenResource&) = delete;
    ~TakenResource() { world_.insert_resource(std::move(value_)); }

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

  private:
    engine::World& world_;
    T value_;
};

bool loaded_with_dependencies(const engine::AssetServer& server, const engine::UntypedAssetId& id) {
    return server.load_state(id) == engine::LoadState::Loaded &&
           server.dependency_load_state(id) == engine::LoadState::Loaded &&
           server.recursive_dependency_load_state(id) == engine::LoadState::Loaded;
}

}  // namespace

void load_resource_assets(engine::World& world) {
    // Once every collection is in, a frame costs this one look-up.
    if (world.resource<ResourceHandles>().waiting.empty()) {
        return;
    }
    TakenResource<ResourceHandles> handles(world);
    TakenResource<engine::AssetServer> server(world);
    const std::size_t waiting = handles->waiting.size();
    for (std::size_t i = 0; i < waiting && !handles->waiting.empty(); ++i) {
        auto entry = std::move(handles->waiting.front());
        handles->waiting.pop_front();
        if (loaded_with_dependencies(*server, entry.first.id())) {
            entry.second(world, entry.first);
            handles->finished.push_back(std::move(entry.first));
        } else {
            handles->waiting.push_back(std::move(entry));
        }
    }
}

void plugin(engine::App& app) {
    app.init_resource<ResourceHandles>();
    // After the engine's upkeep, so that a file finished this frame counts this frame.
    app.add_systems(engine::PreUpdate,
                    engine::SystemConfigs(load_resource_assets)
                        .after(engine::AssetSystems::Upkeep)

                        .named("spirewalk::asset_tracking::load_resource_assets"));
}

}  // namespace spirewalk::asset_tracking
