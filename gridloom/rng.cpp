// Seed expansion and refills of the seeded stream; the per-thread generator.
#include "gridloom/rng.hpp"

#include <bit>
#include <random>

namespace gridloom::rng {

namespace {

// Turns a 64-bit seed into a ChaCha key and fills the word buffer from it as draws use it up.
// Construction only derives the key; the first draw triggers the first refill.
detail::ChaChaKey expand_seed(std::uint64_t seed) noexcept {
    constexpr std::uint64_t multiplier = 6364136223846793005ull;
    constexpr std::uint64_t increment = 11634580027462260723ull;
    detail::ChaChaKey key{};
    std::uint64_t s = seed;
    for (std::uint32_t& word : key) {
        s = s * multiplier + increment;
        const auto x = static_cast<std::uint32_t>((s >> 45) ^ (s >> 27));
        // The top five bits give a rotation from 0 to 31.
        const auto r = static_cast<int>(s >> 59);
        word = std::rotr(x, r);
    }
    return key;
}

std::uint64_t seed_from_os() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    return (high << 32) | low;
}

}  // namespace

SeededRng::SeededRng(std::uint64_t seed) noexcept : key_(expand_seed(seed)) {}

void SeededRng::refill() noexcept {
    detail::chacha_blocks(key_, counter_, 0, rounds, buffer_.data(), blocks_per_refill);
    // Counts blocks, not words: one refill yields 64 words and advances this by 4, so refills
    // start at blocks 0, 4, 8.
    counter_ += blocks_per_refill;
    next_ = 0;
}

SeededRng& thread_rng() {
    thread_local SeededRng generator(seed_from_os());
    return generator;
}

}  // namespace gridloom::rng
