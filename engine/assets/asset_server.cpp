// The asset server's bookkeeping: registered types, load states, dependencies and drops.
#include "engine/assets/asset_server.hpp"

#include <algorithm>

namespace engine {

namespace {

// Nesting beyond this is treated as unresolved rather than followed further.
constexpr int max_dependency_depth = 64;

// Ranks states for `worse`, so the order decides what a mix of dependencies reads as: Loading
// outranks NotLoaded, so one unknown and one loading dependency together read Loading.
int severity(LoadState state) {
    switch (state) {
        case LoadState::Loaded:
            return 0;
        case LoadState::NotLoaded:
            return 1;
        case LoadState::Loading:
            return 2;
        case LoadState::Failed:
            return 3;
    }
    // Reached just for a value outside the enumerators; it ranks with NotLoaded.
    return 1;
}

LoadState worse(LoadState a, LoadState b) {
    return severity(a) >= severity(b) ? a : b;
}

}  // namespace

// The root is resolved from `settings_`, not the moved-from parameter, which relies on `settings_`
// being declared before `root_`.
AssetServer::AssetServer(AssetSettings settings)
    : settings_(std::move(settings)),
      root_(resolve_asset_root(settings_.file_path)),
      pool_(std::make_unique<detail::WorkerPool>(settings_.worker_threads)) {}

AssetServer::~AssetServer() = default;

void AssetServer::register_type(std::type_index type,
                                const std::shared_ptr<detail::AssetTracker>& tracker,
                                std::shared_ptr<void> channel) {
    std::lock_guard lock(*mutex_);
    TypeEntry& entry = types_[type];
    // Registering the same store again keeps the first channel. Running jobs hold that channel, so
    // swapping in the new one would strand their finished values.
    if (entry.tracker == tracker) {
        return;
    }
    if (entry.tracker) {
        throw std::logic_error("another store of this asset type is registered already");
    }
    entry.tracker = tracker;
    entry.channel = std::move(channel);
}

// The channel comes back untyped and `deliver` casts it to T's channel. Comparing trackers rejects
// a second store of the same type, whose ids come from different slots.
std::shared_ptr<void> AssetServer::channel_of(
    std::type_index type, const std::shared_ptr<detail::AssetTracker>& tracker) const {
    std::lock_guard lock(*mutex_);
    const auto entry = types_.find(type);
    if (entry == types_.end() || entry->second.tracker != tracker) {
        throw std::logic_error(std::string("asset store not registered with the server: ") +
                               type.name());
    }
    return entry->second.channel;
}

// Finds or creates the handle and bookkeeping for a path; the caller submits the job when `start`
// is true. One lock spans lookup and insertion, so two threads asking for the same path cannot
// both allocate an asset.
AssetServer::LoadStart AssetServer::begin_load(std::type_index type, std::string_view path) {
    const std::optional<std::string> normal = normalize_asset_path(path);
    // A path that cannot be normalized is keyed by its raw text, so repeated requests share one
    // failing handle while it lives.
    const std::string key = normal ? *normal : std::string(path);

    std::lock_guard lock(*mutex_);
    const auto entry = types_.find(type);
    if (entry == types_.end()) {
        throw std::logic_error(std::string("asset type not registered with the server: ") +
                               type.name());
    }
    std::weak_ptr<const detail::StrongHandleData>& known = paths_[type][key];
    // The shared asset may be in any state: a failed one is not retried until its last handle
    // goes.
    if (auto alive = known.lock()) {
        return {std::move(alive), nullptr, {}, false};
    }

    const UntypedAssetId id = entry->second.tracker->allocate();
    auto strong = std::make_shared<const detail::StrongHandleData>(
        id, entry->second.tracker, std::weak_ptr<detail::AssetDropSink>(state_));
    known = strong;
    infos_[id] = AssetInfo{LoadState::Loading, {}, key};

    if (!normal) {
        // Reported through the same queue as a file that is missing, so it fails the same way.
        state_->report_failure({id, std::string(path), "path is outside the asset folder"});
        // No job starts, and the state stays Loading until the next `poll` turns the queued
        // failure into Failed.
        return {std::move(strong), nullptr, {}, false};
    }
    return {std::move(strong), entry->second.channel, root_ / *normal, true};
}

// The asset starts as Loaded because its value is inserted directly by the caller, without passing
// through `deliver`. The empty path key tells `poll` there is no path entry to erase.
std::shared_ptr<const detail::StrongHandleData> AssetServer::add_info(
    const std::shared_ptr<detail::AssetTracker>& tracker, std::vector<UntypedHandle> dependencies) {
    const UntypedAssetId id = tracker->allocate();
    auto strong = std::make_shared<const detail::StrongHandleData>(
        id, tracker, std::weak_ptr<detail::AssetDropSink>(state_));
    std::lock_guard lock(*mutex_);
    infos_[id] = AssetInfo{LoadState::Loaded, std::move(dependencies), {}};
    return strong;
}

void AssetServer::mark_loaded(const UntypedAssetId& id) {
    std::lock_guard lock(*mutex_);
    const auto info = infos_.find(id);
    if (info != infos_.end()) {
        info->second.state = LoadState::Loaded;
    }
}

void AssetServer::poll() {
    const std::vector<UntypedAssetId> dropped = state_->take_dropped();
    const std::vector<detail::FailedLoad> failures = state_->take_failures();
    // Forgotten infos are destroyed after the lock is released: their dependency handles may
    // be the last ones, and dropping those reports back to this server.
    std::vector<AssetInfo> forgotten;
    {
        std::lock_guard lock(*mutex_);
        for (const UntypedAssetId& id : dropped) {
            const auto info = infos_.find(id);
            if (info == infos_.end()) {
                continue;
            }
            if (!info->second.path_key.empty()) {
                auto& by_path = paths_[id.type];
                const auto known = by_path.find(info->second.path_key);
                // The path may have been loaded again between the drop and this poll. The entry
                // then points to the new, living handle and must stay, or the next load would
                // create a duplicate.
                if (known != by_path.end() && known->second.expired()) {
                    by_path.erase(known);
                }
            }
            // Dependencies released here are queued for a later poll. If A holds the last handle
            // to B, and B to C, they are forgotten over three polls.
            forgotten.push_back(std::move(info->second));
            infos_.erase(info);
        }
        for (const detail::FailedLoad& failure : failures) {
            // Recorded even when the asset was dropped meanwhile; then just the state update is
            // skipped.
            errors_.push_back({failure.path, failure.reason, failure.id});
            const auto info = infos_.find(failure.id);
            if (info != infos_.end()) {
                info->second.state = LoadState::Failed;
            }
        }
    }
}

LoadState AssetServer::load_state(const UntypedAssetId& id) const {
    std::lock_guard lock(*mutex_);
    const auto info = infos_.find(id);
    return info == infos_.end() ? LoadState::NotLoaded : info->second.state;
}

// The caller must hold `mutex_`, which is not recursive. With dependencies present, the asset's
// own state is left out: a Failed asset whose dependencies are all Loaded reads Loaded.
LoadState AssetServer::combined_state(const UntypedAssetId& id, bool recursive, int depth) const {
    const auto info = infos_.find(id);
    // The asset asked about is depth 0, so depth 64 is still followed and depth 65 reads
    // NotLoaded.
    if (info == infos_.end() || depth > max_dependency_depth) {
        return LoadState::NotLoaded;
    }
    if (info->second.dependencies.empty()) {
        return info->second.state;
    }
    LoadState combined = LoadState::Loaded;
    for (const UntypedHandle& dependency : info->second.dependencies) {
        const auto known = infos_.find(dependency.id());
        combined =
            worse(combined, known == infos_.end() ? LoadState::NotLoaded : known->second.state);
        // The dependency's own state was folded in above because this call leaves it out when the
        // dependency has dependencies itself.
        if (recursive) {
            combined = worse(combined, combined_state(dependency.id(), true, depth + 1));
        }
    }
    return combined;
}

LoadState AssetServer::dependency_load_state(const UntypedAssetId& id) const {
    std::lock_guard lock(*mutex_);
    return combined_state(id, false, 0);
}

LoadState AssetServer::recursive_dependency_load_state(const UntypedAssetId& id) const {
    std::lock_guard lock(*mutex_);
    return combined_state(id, true, 0);
}

bool AssetServer::is_loaded_with_dependencies(const UntypedAssetId& id) const {
    std::lock_guard lock(*mutex_);
    // The own state is checked separately since `combined_state` may ignore it. Calling the public
    // queries here would lock `mutex_` twice; one lock also lets all the checks see the same
    // states.
    return infos_.contains(id) && infos_.at(id).state == LoadState::Loaded &&
           combined_state(id, false, 0) == LoadState::Loaded &&
           combined_state(id, true, 0) == LoadState::Loaded;
}

std::vector<LoadError> AssetServer::take_load_errors() {
    std::lock_guard lock(*mutex_);
    return std::exchange(errors_, {});
}

}  // namespace engine
