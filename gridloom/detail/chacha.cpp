// ChaCha as first published: constants, eight key words, a 64-bit counter, a 64-bit stream.
// Blocks are computed four at a time, one per lane, which compilers turn into vector code.
#include "gridloom/detail/chacha.hpp"

#include <bit>

namespace gridloom::rng::detail {

namespace {

// Produces ChaCha output blocks in batches from one input state whose lanes differ only in the two
// counter words. chacha_blocks sets constants, key and stream once, then rewrites the counter for
// each batch. chacha_lanes runs the rounds on a copy, so the input survives both for the final
// addition and for the next batch.
constexpr std::size_t lanes = 4;
constexpr std::array<std::uint32_t, 4> sigma{0x61707865u, 0x3320646eu, 0x79622d32u, 0x6b206574u};

// Word k of `lanes` blocks side by side.
using Lanes = std::array<std::uint32_t, lanes>;
using LaneState = std::array<Lanes, 16>;

inline void add_xor_rotate(Lanes& a, const Lanes& b, Lanes& d, int bits) {
    for (std::size_t l = 0; l < lanes; ++l) {
        a[l] += b[l];
        d[l] = std::rotl(d[l] ^ a[l], bits);
    }
}

inline void quarter_round(LaneState& x, int a, int b, int c, int d) {
    add_xor_rotate(x[a], x[b], x[d], 16);
    add_xor_rotate(x[c], x[d], x[b], 12);
    add_xor_rotate(x[a], x[b], x[d], 8);
    add_xor_rotate(x[c], x[d], x[b], 7);
}

// `lanes` consecutive blocks from `counter`, written block after block.
void chacha_lanes(const LaneState& input, int rounds, std::uint32_t* out) {
    LaneState x = input;
    for (int i = 0; i < rounds; i += 2) {
        // The first four calls mix the columns of the 4 by 4 word matrix and the last four its
        // diagonals, so one pass is two rounds; an odd count would round up, 7 running as 8.
        quarter_round(x, 0, 4, 8, 12);
        quarter_round(x, 1, 5, 9, 13);
        quarter_round(x, 2, 6, 10, 14);
        quarter_round(x, 3, 7, 11, 15);
        quarter_round(x, 0, 5, 10, 15);
        quarter_round(x, 1, 6, 11, 12);
        quarter_round(x, 2, 7, 8, 13);
        quarter_round(x, 3, 4, 9, 14);
    }
    for (std::size_t k = 0; k < 16; ++k) {
        for (std::size_t l = 0; l < lanes; ++l) {
            // Without adding the input back, the rounds could be run backwards to recover the key.
            out[16 * l + k] = x[k][l] + input[k][l];
        }
    }
}

}  // namespace

void chacha_blocks(const ChaChaKey& key, std::uint64_t counter, std::uint64_t stream, int rounds,
                   std::uint32_t* out, std::size_t blocks) {
    LaneState input{};
    for (std::size_t l = 0; l < lanes; ++l) {
        for (std::size_t i = 0; i < 4; ++i) {
            input[i][l] = sigma[i];
        }
        for (std::size_t i = 0; i < 8; ++i) {
            input[4 + i][l] = key[i];
        }
        input[14][l] = static_cast<std::uint32_t>(stream);
        input[15][l] = static_cast<std::uint32_t>(stream >> 32);
    }
    std::array<std::uint32_t, 16 * lanes> buffer{};
    for (std::size_t done = 0; done < blocks; done += lanes, counter += lanes) {
        for (std::size_t l = 0; l < lanes; ++l) {
            // The sum is formed in 64 bits before it is split, so a carry inside a batch reaches
            // the high word: from counter 0xFFFFFFFF, lane 1 gets low 0 and high 1.
            input[12][l] = static_cast<std::uint32_t>(counter + l);
            input[13][l] = static_cast<std::uint32_t>((counter + l) >> 32);
        }
        // A short last batch still computes all lanes, but into the buffer: for 6 blocks the
        // second batch has now = 2 and copies 32 words, leaving memory past the caller's blocks
        // untouched.
        const std::size_t now = blocks - done < lanes ? blocks - done : lanes;
        std::uint32_t* const target = now == lanes ? out + 16 * done : buffer.data();
        chacha_lanes(input, rounds, target);
        for (std::size_t i = 0; target == buffer.data() && i < 16 * now; ++i) {
            out[16 * done + i] = buffer[i];
        }
    }
}

}  // namespace gridloom::rng::detail
