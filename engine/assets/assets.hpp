// The store of all assets of one type, looked up by id or handle. Values are shared with
// readers that need them beyond a frame (the mixer plays a sound from its own reference);
// writing through `get_mut` copies a value that is so shared, so readers never see it change.
// A store registered as an asset type also records what was added, changed and removed, for
// the asset events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/asset_events.hpp"
#include "engine/assets/asset_id.hpp"
#include "engine/assets/detail/asset_tracker.hpp"
#include "engine/assets/handle.hpp"

namespace engine {

template <class T>
class Assets {
  public:
    Assets() : tracker_(std::make_shared<detail::AssetTracker>(typeid(T))) {}
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    Assets(Assets&&) noexcept = default;
    Assets& operator=(Assets&&) noexcept = default;

    // Stores a new asset and returns its first strong handle.
    Handle<T> add(T value) {
        const UntypedAssetId id = tracker_->allocate();
        auto strong = std::make_shared<const detail::StrongHandleData>(id, tracker_);
        const AssetId<T> typed{id.index, id.generation};
        insert(typed, std::move(value));
        return Handle<T>(typed, std::move(strong));
    }

    // Sets the value of an id that is still allocated (a loading or loaded asset); false when
    // the id's asset was dropped.
    bool insert(AssetId<T> id, T value) {
        if (!tracker_->is_live(id.untyped())) {
            return false;
        }
        if (slots_.size() <= id.index) {
            slots_.resize(id.index + 1);
        }
        Slot& slot = slots_[id.index];
        record(slot.value ? AssetEvent<T>::Kind::Modified : AssetEvent<T>::Kind::Added, id);
        if (!slot.value) {
            ++len_;
        }
        slot.generation = id.generation;
        slot.value = std::make_shared<T>(std::move(value));
        ++slot.version;
        return true;
    }

    const T* get(AssetId<T> id) const {
        const Slot* slot = find(id);
        return slot ? slot->value.get() : nullptr;
    }
    const T* get(const Handle<T>& handle) const { return get(handle.id()); }

    // Write access; counts as a change (the version goes up) whether or not the caller writes.
    T* get_mut(AssetId<T> id) {
        Slot* slot = find(id);
        if (!slot) {
            return nullptr;
        }
        if (slot->value.use_count() > 1) {
            slot->value = std::make_shared<T>(*slot->value);
        }
        ++slot->version;
        record(AssetEvent<T>::Kind::Modified, id);
        return slot->value.get();
    }
    T* get_mut(const Handle<T>& handle) { return get_mut(handle.id()); }

    // A reference to the current value that stays valid after the asset changes or goes.
    std::shared_ptr<const T> get_shared(AssetId<T> id) const {
        const Slot* slot = find(id);
        return slot ? std::shared_ptr<const T>(slot->value) : nullptr;
    }

    // Grows each time the value is set or written; 0 for an asset not in the store.
    std::uint64_t version(AssetId<T> id) const {
        const Slot* slot = find(id);
        return slot ? slot->version : 0;
    }

    bool contains(AssetId<T> id) const { return find(id) != nullptr; }

    // Takes the value out of the store; handles stay valid but look up as nothing.
    std::optional<T> remove(AssetId<T> id) {
        Slot* slot = find(id);
        if (!slot) {
            return std::nullopt;
        }
        std::shared_ptr<T> value = std::move(slot->value);
        slot->value.reset();
        --len_;
        record(AssetEvent<T>::Kind::Removed, id);
        if (value.use_count() == 1) {
            return std::move(*value);
        }
        return *value;
    }

    std::size_t len() const { return len_; }
    bool is_empty() const { return len_ == 0; }

    // Calls f(AssetId<T>, const T&) for every stored asset.
    template <class F>
    void for_each(F&& f) const {
        for (std::uint32_t index = 0; index < slots_.size(); ++index) {
            const Slot& slot = slots_[index];
            if (slot.value) {
                f(AssetId<T>{index, slot.generation}, *slot.value);
            }
        }
    }

    // Drops the assets whose last strong handle went since the previous call; once a frame.
    // Returns how many stored values went.
    std::size_t apply_drops() {
        std::size_t removed = 0;
        for (const UntypedAssetId& id : tracker_->take_dropped()) {
            const AssetId<T> typed{id.index, id.generation};
            if (Slot* slot = find(typed)) {
                slot->value.reset();
                --len_;
                ++removed;
                record(AssetEvent<T>::Kind::Removed, typed);
            }
            tracker_->release(id);
        }
        return removed;
    }

    // From now on additions, changes and removals are recorded until `take_events` takes them.
    // Only a store whose events someone takes each frame records them, so that the record
    // never grows without bound.
    void record_events() { records_events_ = true; }
    // What was added, changed and removed since the last call, oldest first.
    std::vector<AssetEvent<T>> take_events() { return std::exchange(events_, {}); }

    // Shared with the asset server so that both hand out ids from the same slots.
    const std::shared_ptr<detail::AssetTracker>& tracker() const { return tracker_; }

  private:
    struct Slot {
        std::uint32_t generation = 0;
        std::uint64_t version = 0;
        std::shared_ptr<T> value;
    };

    const Slot* find(AssetId<T> id) const {
        if (id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.value && slot.generation == id.generation ? &slot : nullptr;
    }
    Slot* find(AssetId<T> id) {
        return const_cast<Slot*>(static_cast<const Assets*>(this)->find(id));
    }
    void record(typename AssetEvent<T>::Kind kind, AssetId<T> id) {
        if (records_events_) {
            events_.push_back({kind, id});
        }
    }

    std::shared_ptr<detail::AssetTracker> tracker_;
    std::vector<Slot> slots_;
    std::size_t len_ = 0;
    bool records_events_ = false;
    std::vector<AssetEvent<T>> events_;
};

}  // namespace engine
