// The ChaCha block function against published keystreams and an independent implementation.
#include "gridloom/detail/chacha.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

using gridloom::rng::detail::chacha_blocks;
using gridloom::rng::detail::ChaChaKey;

// The keystream bytes of `blocks` blocks, each word little-endian, as lower-case hex.
std::string keystream_hex(const ChaChaKey& key, std::uint64_t counter, std::uint64_t stream,
                          int rounds, std::size_t blocks) {
    // The buffer holds 32 words, which is two blocks of sixteen, so `blocks` must not exceed 2.
    std::array<std::uint32_t, 32> words{};
    chacha_blocks(key, counter, stream, rounds, words.data(), blocks);
    std::string hex;
    for (std::size_t i = 0; i < 16 * blocks; ++i) {
        // The low byte is written first, so the word 0x2fef003e becomes "3e00ef2f".
        for (int byte = 0; byte < 4; ++byte) {
            // Two digits and the terminating null fill this buffer exactly.
            char text[3];
            std::snprintf(text, sizeof text, "%02x", (words[i] >> (8 * byte)) & 0xFFu);
            hex += text;
        }
    }
    return hex;
}

TEST(ChaCha, AllZeroKeyAndNonceGiveThePublishedKeystreams) {
    struct Case {
        int rounds;
        const char* keystream;  // blocks 0 and 1
    };
    // The same input runs through each round count, so a count that was ignored would match at
    // most one of these rows.
    const Case cases[] = {
        {8,
         "3e00ef2f895f40d67f5bb8e81f09a5a12c840ec3ce9a7f3b181be188ef711a1e"
         "984ce172b9216f419f445367456d5619314a42a3da86b001387bfdb80e0cfe42"
         "d2aefa0deaa5c151bf0adb6c01f2a5adc0fd581259f9a2aadcf20f8fd566a26b"
         "5032ec38bbc5da98ee0c6f568b872a65a08abf251deb21bb4b56e5d8821e68aa"},
        {12,
         "9bf49a6a0755f953811fce125f2683d50429c3bb49e074147e0089a52eae155f"
         "0564f879d27ae3c02ce82834acfa8c793a629f2ca0de6919610be82f411326be"
         "0bd58841203e74fe86fc71338ce0173dc628ebb719bdcbcc151585214cc089b4"
         "42258dcda14cf111c602b8971b8cc843e91e46ca905151c02744a6b017e69316"},
        {20,
         "76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7"
         "da41597c5157488d7724e03fb8d84a376a43b8f41518a11cc387b669b2ee6586"
         "9f07e7be5551387a98ba977c732d080dcb0f29a048e3656912c6533e32ee7aed"
         "29b721769ce64e43d57133b074d839d531ed1f28510afb45ace10a1f4b794d6f"},
    };
    for (const Case& c : cases) {
        // Two blocks from counter 0 give 128 bytes, or 256 hex digits. The second half also checks
        // that the counter moves on by one between blocks.
        EXPECT_EQ(keystream_hex(ChaChaKey{}, 0, 0, c.rounds, 2), c.keystream)
            << c.rounds << " rounds";
    }
}

TEST(ChaCha, KeyCounterAndStreamSitInTheirWords) {
    // Twenty rounds, as OpenSSL computes them for this key with counter 5 and stream 7.
    const ChaChaKey key{0x7ba18fa4, 0x0a3d3258, 0xcca1b8ea, 0xb8140169,
                        0x75c88c2b, 0x54f7b418, 0xa16e448d, 0xf220dfe4};
    EXPECT_EQ(keystream_hex(key, 5, 7, 20, 1),
              "3249a4fe2d493ebb981892ccdbdc4d96d2fb23558a0f7240d52e3823dca44cee"
              "347b4e5e61cdffe336f423b8de7d4f7e6677e31379f67f86d0d8bbabc337351a");
}

TEST(ChaCha, CounterCarriesIntoItsHighWord) {
    std::array<std::uint32_t, 32> across{};
    // The first block uses the largest 32-bit counter, so the second needs 0x100000000, where the
    // low word returns to zero and the high word becomes 1.
    chacha_blocks(ChaChaKey{}, 0xFFFFFFFFull, 0, 12, across.data(), 2);
    std::array<std::uint32_t, 16> high{};
    chacha_blocks(ChaChaKey{}, 0x100000000ull, 0, 12, high.data(), 1);
    // Comparing the two calls alone would not be enough: if both dropped the high word, they would
    // agree on the block for counter 0. These fixed words rule that out.
    EXPECT_EQ(high[0], 0xdc537bccu);
    EXPECT_EQ(high[1], 0x264d8911u);
    for (std::size_t i = 0; i < 16; ++i) {
        // The second block starts at word 16 of the first call's output.
        EXPECT_EQ(across[16 + i], high[i]) << "word " << i;
    }
}

}  // namespace
