// Where the asset upkeep runs in `PreUpdate`: systems that read what arrived this frame (load
// states, stores) go `.after(AssetSystems::Upkeep)`.
#pragma once

#include <cstdint>

namespace engine {

enum class AssetSystems : std::uint8_t {
    // The server's poll (failures, drops), then each store's delivery and drops.
    Upkeep,
};

namespace detail {
// Inside the upkeep: the poll runs before every store's delivery.
enum class AssetUpkeepStep : std::uint8_t {
    Poll,
    Deliver,
};
}  // namespace detail

}  // namespace engine
