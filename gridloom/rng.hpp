// Random sources for maze building: the seeded word stream, the per-thread generator and the
// bounded draw over either.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "gridloom/detail/chacha.hpp"

namespace gridloom::rng {

// A reproducible stream of 32-bit words: the seed is expanded with PCG32 into a ChaCha key,
// and the words are those of ChaCha with 12 rounds, stream 0, blocks 0, 1, 2, ... in order.
class SeededRng {
  public:
    static constexpr int rounds = 12;

    explicit SeededRng(std::uint64_t seed) noexcept;

    std::uint32_t next_u32() noexcept {
        if (next_ == buffer_.size()) {
            refill();
        }
        return buffer_[next_++];
    }

    // Two words, the first as the low half.
    std::uint64_t next_u64() noexcept {
        const std::uint64_t low = next_u32();
        const std::uint64_t high = next_u32();
        return low | (high << 32);
    }

    // The ChaCha key that the seed expands to.
    const detail::ChaChaKey& key() const noexcept { return key_; }

  private:
    static constexpr std::size_t blocks_per_refill = 4;

    void refill() noexcept;

    detail::ChaChaKey key_{};
    std::uint64_t counter_ = 0;
    std::array<std::uint32_t, 16 * blocks_per_refill> buffer_{};
    std::size_t next_ = buffer_.size();
};

// The calling thread's own generator, seeded from the operating system when the thread first
// asks for it. Its words cannot be reproduced.
SeededRng& thread_rng();

// The largest low half of w * n that draw_below accepts: (n << leading zeros of n) - 1.
// Widened so that the shift is defined for every n; n = 0 would accept every word.
constexpr std::uint32_t draw_zone(std::uint32_t n) noexcept {
    return static_cast<std::uint32_t>((std::uint64_t{n} << std::countl_zero(n)) - 1u);
}

// A uniform integer in [0, n) for 1 <= n < 2^32, by multiply-and-reject. Every rejected word
// is consumed. Works with any generator that has next_u32().
template <class Rng>
std::uint32_t draw_below(Rng& rng, std::uint32_t n) {
    const std::uint32_t zone = draw_zone(n);
    for (;;) {
        const std::uint64_t m = std::uint64_t{rng.next_u32()} * n;
        if (static_cast<std::uint32_t>(m) <= zone) {
            return static_cast<std::uint32_t>(m >> 32);
        }
    }
}

}  // namespace gridloom::rng
