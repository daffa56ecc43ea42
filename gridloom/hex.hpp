// Axial hexagon coordinates and the six edge directions between neighbouring hexagons.
#pragma once

#include <array>
#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace gridloom {

// Axial coordinate; the implied third cube coordinate is -x - y.
struct HexCoord {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(HexCoord, HexCoord) = default;
    friend constexpr auto operator<=>(HexCoord, HexCoord) = default;

    friend constexpr HexCoord operator+(HexCoord a, HexCoord b) noexcept {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr HexCoord operator-(HexCoord a, HexCoord b) noexcept {
        return {a.x - b.x, a.y - b.y};
    }
    constexpr HexCoord operator-() const noexcept { return {-x, -y}; }

    // Hexagon distance from (0,0): max(|x|, |y|, |x + y|). Wide so that no coordinate overflows.
    constexpr std::int64_t length() const noexcept {
        const std::int64_t ax = x < 0 ? -std::int64_t{x} : std::int64_t{x};
        const std::int64_t ay = y < 0 ? -std::int64_t{y} : std::int64_t{y};
        const std::int64_t s = std::int64_t{x} + std::int64_t{y};
        const std::int64_t as = s < 0 ? -s : s;
        return ax > ay ? (ax > as ? ax : as) : (ay > as ? ay : as);
    }
};

// An edge direction, 0 to 5, counter-clockwise from (1, 0).
class HexDirection {
  public:
    static constexpr std::size_t count = 6;

    constexpr HexDirection() noexcept = default;
    constexpr explicit HexDirection(std::uint8_t index) noexcept : index_(index) {
        assert(index < count && "a hexagon direction is 0 to 5");
    }

    constexpr std::uint8_t index() const noexcept { return index_; }

    // The offset from a hexagon to its neighbour in this direction.
    constexpr HexCoord offset() const noexcept { return offsets[index_]; }

    constexpr HexDirection opposite() const noexcept {
        return HexDirection(static_cast<std::uint8_t>((index_ + 3) % count));
    }

    friend constexpr bool operator==(HexDirection, HexDirection) = default;

  private:
    static constexpr std::array<HexCoord, count> offsets{
        {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}}};

    std::uint8_t index_ = 0;
};

// The six directions in numbering order.
inline constexpr std::array<HexDirection, HexDirection::count> all_directions{
    HexDirection(0), HexDirection(1), HexDirection(2),
    HexDirection(3), HexDirection(4), HexDirection(5)};

constexpr HexCoord neighbour(HexCoord h, HexDirection d) noexcept {
    return h + d.offset();
}

}  // namespace gridloom

template <>
struct std::hash<gridloom::HexCoord> {
    std::size_t operator()(gridloom::HexCoord h) const noexcept {
        const std::uint64_t packed = (std::uint64_t{static_cast<std::uint32_t>(h.x)} << 32) |
                                     static_cast<std::uint32_t>(h.y);
        // Multiplicative mixing: nearby coordinates must not land in nearby buckets.
        const std::uint64_t mixed = packed * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed ^ (mixed >> 32));
    }
};
