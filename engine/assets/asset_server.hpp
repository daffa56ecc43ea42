// The asset server: starts loads by path (relative to the asset folder) on background threads,
// hands out a strong handle at once, delivers finished values into the typed stores on the
// main thread, and tracks the load state of every asset and of its dependencies.
//
// Each frame, on the main thread: `poll()`, then `deliver(store)` for every registered store,
// then `store.apply_drops()`. No meta file is ever looked for beside an asset.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/asset_id.hpp"
#include "engine/assets/asset_loader.hpp"
#include "engine/assets/asset_path.hpp"
#include "engine/assets/asset_settings.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/detail/asset_tracker.hpp"
#include "engine/assets/detail/server_state.hpp"
#include "engine/assets/detail/worker_pool.hpp"
#include "engine/assets/handle.hpp"
#include "engine/assets/load_state.hpp"

namespace engine {

class AssetServer {
  public:
    explicit AssetServer(AssetSettings settings = {});
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;
    // Movable, so that the world can hold it as a resource and a system can take it out for a
    // while; loads in flight carry on, as the workers never refer to the server object itself.
    // A moved-from server may only be destroyed or assigned to.
    AssetServer(AssetServer&&) noexcept = default;
    AssetServer& operator=(AssetServer&&) noexcept = default;
    // Joins the worker threads; loads not yet started are abandoned.
    ~AssetServer();

    // Makes `store` the destination of loads of type T. The store must stay registered (and
    // alive) while loads of T are delivered; registering another store of T is an error.
    template <class T>
    void register_assets(Assets<T>& store);

    // Starts loading `path` (relative to the asset folder) unless an asset of that path and type
    // is alive already, and returns a strong handle to it. T's store must be registered.
    template <class T>
    Handle<T> load(std::string_view path) {
        return load_with_settings<T>(path, typename AssetLoader<T>::Settings{});
    }
    template <class T>
    Handle<T> load_with_settings(std::string_view path, typename AssetLoader<T>::Settings settings);

    // Stores an in-memory asset whose dependencies are `dependencies` (kept alive with it).
    template <class T>
    Handle<T> add_with_dependencies(Assets<T>& store, T value,
                                    std::vector<UntypedHandle> dependencies);

    // Records failures and forgets dropped assets; once a frame, before `deliver`.
    void poll();
    // Moves the values of T finished by the workers into `store` (its registered store) and
    // returns how many were stored.
    template <class T>
    std::size_t deliver(Assets<T>& store);

    // NotLoaded for an asset the server does not know.
    LoadState load_state(const UntypedAssetId& id) const;
    // The combined state of the direct dependencies: Failed if any failed, else Loading if any is
    // loading, else NotLoaded if any is unknown, else Loaded. An asset without dependencies
    // reads its own state.
    LoadState dependency_load_state(const UntypedAssetId& id) const;
    // As `dependency_load_state`, over all dependencies at every depth.
    LoadState recursive_dependency_load_state(const UntypedAssetId& id) const;
    // All three states Loaded.
    bool is_loaded_with_dependencies(const UntypedAssetId& id) const;

    // The failed loads recorded since the last call, one per failed load, oldest first.
    std::vector<LoadError> take_load_errors();

    const std::filesystem::path& root() const { return root_; }

  private:
    struct TypeEntry {
        std::shared_ptr<detail::AssetTracker> tracker;
        std::shared_ptr<void> channel;
    };
    struct AssetInfo {
        LoadState state = LoadState::NotLoaded;
        std::vector<UntypedHandle> dependencies;
        std::string path_key;
    };
    struct LoadStart {
        std::shared_ptr<const detail::StrongHandleData> strong;
        std::shared_ptr<void> channel;
        std::filesystem::path file;
        bool start = false;
    };

    void register_type(std::type_index type, const std::shared_ptr<detail::AssetTracker>& tracker,
                       std::shared_ptr<void> channel);
    std::shared_ptr<void> channel_of(std::type_index type,
                                     const std::shared_ptr<detail::AssetTracker>& tracker) const;
    LoadStart begin_load(std::type_index type, std::string_view path);
    void submit(std::function<void()> job) { pool_->submit(std::move(job)); }
    void mark_loaded(const UntypedAssetId& id);
    std::shared_ptr<const detail::StrongHandleData> add_info(
        const std::shared_ptr<detail::AssetTracker>& tracker,
        std::vector<UntypedHandle> dependencies);
    LoadState combined_state(const UntypedAssetId& id, bool recursive, int depth) const;

    AssetSettings settings_;
    std::filesystem::path root_;
    std::shared_ptr<detail::ServerState> state_ = std::make_shared<detail::ServerState>();
    // Held by pointer so that the server can move.
    std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();
    std::unordered_map<std::type_index, TypeEntry> types_;
    std::unordered_map<UntypedAssetId, AssetInfo> infos_;
    std::unordered_map<
        std::type_index,
        std::unordered_map<std::string, std::weak_ptr<const detail::StrongHandleData>>>
        paths_;
    std::vector<LoadError> errors_;
    // Last, so the workers stop before anything they use goes away.
    std::unique_ptr<detail::WorkerPool> pool_;
};

template <class T>
void AssetServer::register_assets(Assets<T>& store) {
    register_type(typeid(T), store.tracker(), std::make_shared<detail::LoadedChannel<T>>());
}

template <class T>
Handle<T> AssetServer::load_with_settings(std::string_view path,
                                          typename AssetLoader<T>::Settings settings) {
    LoadStart start = begin_load(typeid(T), path);
    const UntypedAssetId id = start.strong->id;
    const AssetId<T> typed{id.index, id.generation};
    if (start.start) {
        auto channel = std::static_pointer_cast<detail::LoadedChannel<T>>(start.channel);
        submit([channel, typed, state = state_, file = std::move(start.file),
                requested = std::string(path), settings = std::move(settings)] {
            std::string reason;
            try {
                if (auto bytes = detail::read_file(file, reason)) {
                    LoadResult<T> result = AssetLoader<T>::load(
                        std::span<const std::uint8_t>(bytes->data(), bytes->size()), settings);
                    if (result.value) {
                        std::lock_guard lock(channel->mutex);
                        channel->ready.emplace_back(typed, std::move(*result.value));
                        return;
                    }
                    reason = std::move(result.error);
                }
            } catch (const std::exception& error) {
                reason = error.what();
            }
            state->report_failure({typed.untyped(), requested, std::move(reason)});
        });
    }
    return Handle<T>(typed, std::move(start.strong));
}

template <class T>
Handle<T> AssetServer::add_with_dependencies(Assets<T>& store, T value,
                                             std::vector<UntypedHandle> dependencies) {
    auto strong = add_info(store.tracker(), std::move(dependencies));
    const AssetId<T> typed{strong->id.index, strong->id.generation};
    store.insert(typed, std::move(value));
    return Handle<T>(typed, std::move(strong));
}

template <class T>
std::size_t AssetServer::deliver(Assets<T>& store) {
    auto channel =
        std::static_pointer_cast<detail::LoadedChannel<T>>(channel_of(typeid(T), store.tracker()));
    std::vector<std::pair<AssetId<T>, T>> ready;
    {
        std::lock_guard lock(channel->mutex);
        ready.swap(channel->ready);
    }
    std::size_t stored = 0;
    for (auto& [id, value] : ready) {
        if (store.insert(id, std::move(value))) {
            mark_loaded(id.untyped());
            ++stored;
        }
    }
    return stored;
}

}  // namespace engine
