// Slot allocation and drop queue of one asset type.
#include "engine/assets/detail/asset_tracker.hpp"

namespace engine::detail {

// Hands out slot indices paired with a generation, so an id kept from a slot's earlier use stops
// matching. Destroying the shared strong handle data queues its id; take_dropped passes the queued
// ids on, and release then frees the slot. One mutex guards the slot tables and the queue.
UntypedAssetId AssetTracker::allocate() {
    std::lock_guard lock(mutex_);
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(0);
        live_.push_back(false);
    }
    live_[index] = true;
    return {type_, index, generations_[index]};
}

bool AssetTracker::is_live(const UntypedAssetId& id) const {
    std::lock_guard lock(mutex_);
    return id.type == type_ && id.index < generations_.size() && live_[id.index] &&
           generations_[id.index] == id.generation;
}

void AssetTracker::release(const UntypedAssetId& id) {
    std::lock_guard lock(mutex_);
    if (id.index >= generations_.size() || !live_[id.index] ||
        generations_[id.index] != id.generation) {
        return;
    }
    live_[id.index] = false;
    // Once slot 3 at generation 0 is released, the next allocate returns index 3 with generation
    // 1, and the old id fails is_live.
    ++generations_[id.index];
    free_.push_back(id.index);
}

void AssetTracker::push_dropped(const UntypedAssetId& id) {
    std::lock_guard lock(mutex_);
    dropped_.push_back(id);
}

std::vector<UntypedAssetId> AssetTracker::take_dropped() {
    std::lock_guard lock(mutex_);
    std::vector<UntypedAssetId> taken;
    taken.swap(dropped_);
    return taken;
}

StrongHandleData::~StrongHandleData() {
    tracker->push_dropped(id);
    if (auto sink = server.lock()) {
        sink->asset_dropped(id);
    }
}

}  // namespace engine::detail
