// ChaCha as first published: constants, eight key words, a 64-bit counter, a 64-bit stream.
#include "gridloom/detail/chacha.hpp"

#include <bit>

namespace gridloom::rng::detail {

namespace {

constexpr std::array<std::uint32_t, 4> sigma{0x61707865u, 0x3320646eu, 0x79622d32u, 0x6b206574u};

inline void quarter_round(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
    a += b;
    d = std::rotl(d ^ a, 16);
    c += d;
    b = std::rotl(b ^ c, 12);
    a += b;
    d = std::rotl(d ^ a, 8);
    c += d;
    b = std::rotl(b ^ c, 7);
}

void chacha_block(const std::array<std::uint32_t, 16>& input, int rounds, std::uint32_t* out) {
    std::array<std::uint32_t, 16> x = input;
    for (int i = 0; i < rounds; i += 2) {
        quarter_round(x[0], x[4], x[8], x[12]);
        quarter_round(x[1], x[5], x[9], x[13]);
        quarter_round(x[2], x[6], x[10], x[14]);
        quarter_round(x[3], x[7], x[11], x[15]);
        quarter_round(x[0], x[5], x[10], x[15]);
        quarter_round(x[1], x[6], x[11], x[12]);
        quarter_round(x[2], x[7], x[8], x[13]);
        quarter_round(x[3], x[4], x[9], x[14]);
    }
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = x[i] + input[i];
    }
}

}  // namespace

void chacha_blocks(const ChaChaKey& key, std::uint64_t counter, std::uint64_t stream, int rounds,
                   std::uint32_t* out, std::size_t blocks) {
    std::array<std::uint32_t, 16> input{};
    for (std::size_t i = 0; i < 4; ++i) {
        input[i] = sigma[i];
    }
    for (std::size_t i = 0; i < 8; ++i) {
        input[4 + i] = key[i];
    }
    input[14] = static_cast<std::uint32_t>(stream);
    input[15] = static_cast<std::uint32_t>(stream >> 32);
    for (std::size_t b = 0; b < blocks; ++b, ++counter) {
        input[12] = static_cast<std::uint32_t>(counter);
        input[13] = static_cast<std::uint32_t>(counter >> 32);
        chacha_block(input, rounds, out + 16 * b);
    }
}

}  // namespace gridloom::rng::detail
