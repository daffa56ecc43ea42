// What the asset server shares with its worker jobs and with the handles it hands out: the
// queues of failed loads and of dropped assets, both filled from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_id.hpp"
#include "engine/assets/detail/asset_tracker.hpp"

namespace engine::detail {

struct FailedLoad {
    UntypedAssetId id;
    std::string path;
    std::string reason;
};

// Finished values of one asset type, waiting for the main thread to store them.
template <class T>
struct LoadedChannel {
    std::mutex mutex;
    std::vector<std::pair<AssetId<T>, T>> ready;
};

class ServerState final : public AssetDropSink {
  public:
    void asset_dropped(const UntypedAssetId& id) override {
        std::lock_guard lock(mutex_);
        dropped_.push_back(id);
    }
    void report_failure(FailedLoad failure) {
        std::lock_guard lock(mutex_);
        failures_.push_back(std::move(failure));
    }
    std::vector<UntypedAssetId> take_dropped() {
        std::lock_guard lock(mutex_);
        return std::exchange(dropped_, {});
    }
    std::vector<FailedLoad> take_failures() {
        std::lock_guard lock(mutex_);
        return std::exchange(failures_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<UntypedAssetId> dropped_;
    std::vector<FailedLoad> failures_;
};

}  // namespace engine::detail
