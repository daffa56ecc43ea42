// Asset identifiers: a slot index plus a generation, so an id of a dropped asset never aliases
// the next asset stored in the same slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>

namespace engine {

inline constexpr std::uint32_t invalid_asset_index = 0xFFFFFFFFu;

template <class T>
struct AssetId;

// An asset id that also carries its asset type.
struct UntypedAssetId {
    std::type_index type = typeid(void);
    std::uint32_t index = invalid_asset_index;
    std::uint32_t generation = 0;

    bool is_valid() const { return index != invalid_asset_index; }

    // The typed id, when this id belongs to an asset of type T.
    template <class T>
    std::optional<AssetId<T>> typed() const;

    friend bool operator==(const UntypedAssetId&, const UntypedAssetId&) = default;
};

// The id of an asset of type T in its `Assets<T>` store.
template <class T>
struct AssetId {
    std::uint32_t index = invalid_asset_index;
    std::uint32_t generation = 0;

    bool is_valid() const { return index != invalid_asset_index; }
    UntypedAssetId untyped() const { return {typeid(T), index, generation}; }

    friend bool operator==(const AssetId&, const AssetId&) = default;
};

template <class T>
std::optional<AssetId<T>> UntypedAssetId::typed() const {
    if (type != std::type_index(typeid(T))) {
        return std::nullopt;
    }
    return AssetId<T>{index, generation};
}

}  // namespace engine

template <>
struct std::hash<engine::UntypedAssetId> {
    std::size_t operator()(const engine::UntypedAssetId& id) const noexcept {
        const std::uint64_t packed = (std::uint64_t{id.generation} << 32) | id.index;
        return std::hash<std::type_index>{}(id.type) ^ (std::hash<std::uint64_t>{}(packed) << 1);
    }
};

template <class T>
struct std::hash<engine::AssetId<T>> {
    std::size_t operator()(const engine::AssetId<T>& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
};
