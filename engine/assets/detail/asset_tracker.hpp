// Slot allocation and the queue of dropped ids for one asset type, shared by the type's store,
// its strong handles (which may be destroyed on any thread) and the asset server.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_id.hpp"

namespace engine::detail {

class AssetTracker {
  public:
    explicit AssetTracker(std::type_index type) : type_(type) {}

    std::type_index type() const { return type_; }

    // A fresh id; its slot stays reserved until `release`.
    UntypedAssetId allocate();
    bool is_live(const UntypedAssetId& id) const;
    // Frees the slot for reuse under a new generation; called by the store's drop step only.
    void release(const UntypedAssetId& id);

    // Called when the last strong handle of `id` goes, from any thread.
    void push_dropped(const UntypedAssetId& id);
    std::vector<UntypedAssetId> take_dropped();

  private:
    std::type_index type_;
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> generations_;
    std::vector<bool> live_;
    std::vector<std::uint32_t> free_;
    std::vector<UntypedAssetId> dropped_;
};

// Told when an asset the server knows loses its last strong handle.
class AssetDropSink {
  public:
    virtual ~AssetDropSink() = default;
    virtual void asset_dropped(const UntypedAssetId& id) = 0;
};

// What all strong handles of one asset share; its destruction is the drop of the asset.
struct StrongHandleData {
    StrongHandleData(UntypedAssetId asset, std::shared_ptr<AssetTracker> owner,
                     std::weak_ptr<AssetDropSink> server_sink = {})
        : id(asset), tracker(std::move(owner)), server(std::move(server_sink)) {}
    StrongHandleData(const StrongHandleData&) = delete;
    StrongHandleData& operator=(const StrongHandleData&) = delete;
    ~StrongHandleData();

    UntypedAssetId id;
    std::shared_ptr<AssetTracker> tracker;
    std::weak_ptr<AssetDropSink> server;
};

}  // namespace engine::detail
