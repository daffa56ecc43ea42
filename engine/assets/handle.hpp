// Handles to assets. A strong handle keeps its asset alive (the count is shared and thread-safe);
// when the last strong handle of an asset goes, the asset is dropped at its store's next
// `apply_drops`. A weak handle is only an id. An unknown or dropped handle looks up as nothing.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "engine/assets/asset_id.hpp"
#include "engine/assets/detail/asset_tracker.hpp"

namespace engine {

template <class T>
class Handle;

// A handle of any asset type; typed handles convert to it.
class UntypedHandle {
  public:
    UntypedHandle() = default;
    // Built by stores and the asset server; a null `strong` makes a weak handle.
    UntypedHandle(UntypedAssetId id, std::shared_ptr<const detail::StrongHandleData> strong)
        : id_(id), strong_(std::move(strong)) {}

    const UntypedAssetId& id() const { return id_; }
    bool is_strong() const { return strong_ != nullptr; }
    UntypedHandle weak() const { return UntypedHandle(id_, nullptr); }

    // The typed handle (keeping strength), when this handle is of an asset of type T.
    template <class T>
    std::optional<Handle<T>> typed() const;

    friend bool operator==(const UntypedHandle& a, const UntypedHandle& b) {
        return a.id_ == b.id_;
    }

  private:
    UntypedAssetId id_;
    std::shared_ptr<const detail::StrongHandleData> strong_;
};

template <class T>
class Handle {
  public:
    // A weak handle that refers to no asset.
    Handle() = default;
    // Built by stores and the asset server; a null `strong` makes a weak handle.
    Handle(AssetId<T> id, std::shared_ptr<const detail::StrongHandleData> strong)
        : id_(id), strong_(std::move(strong)) {}

    static Handle weak_from_id(AssetId<T> id) { return Handle(id, nullptr); }

    AssetId<T> id() const { return id_; }
    UntypedAssetId untyped_id() const { return id_.untyped(); }
    bool is_strong() const { return strong_ != nullptr; }
    Handle weak() const { return Handle(id_, nullptr); }
    UntypedHandle untyped() const { return UntypedHandle(id_.untyped(), strong_); }
    operator UntypedHandle() const { return untyped(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

  private:
    AssetId<T> id_;
    std::shared_ptr<const detail::StrongHandleData> strong_;
};

template <class T>
std::optional<Handle<T>> UntypedHandle::typed() const {
    const std::optional<AssetId<T>> id = id_.typed<T>();
    if (!id) {
        return std::nullopt;
    }
    return Handle<T>(*id, strong_);
}

}  // namespace engine
