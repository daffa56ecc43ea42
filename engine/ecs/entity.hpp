// Entity identifiers: an index into the world's tables plus a generation, so that a despawned
// entity's id is never mistaken for a later entity that reuses its index.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace engine {

struct Entity {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;

    // An id that never names a living entity.
    static constexpr Entity placeholder() { return {}; }

    constexpr std::uint64_t to_bits() const {
        return (static_cast<std::uint64_t>(generation) << 32) | index;
    }
    // Readable form for logs and inspection, such as "12v1".
    std::string to_string() const {
        return std::to_string(index) + "v" + std::to_string(generation);
    }

    friend constexpr bool operator==(const Entity&, const Entity&) = default;
    friend constexpr auto operator<=>(const Entity& a, const Entity& b) {
        return a.to_bits() <=> b.to_bits();
    }
};

}  // namespace engine

template <>
struct std::hash<engine::Entity> {
    std::size_t operator()(const engine::Entity& e) const noexcept {
        return std::hash<std::uint64_t>{}(e.to_bits());
    }
};
