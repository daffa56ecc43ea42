// The ChaCha block function with a 64-bit block counter and a 64-bit stream number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gridloom::rng::detail {

using ChaChaKey = std::array<std::uint32_t, 8>;

// Writes `blocks` consecutive output blocks of 16 words each, starting at block `counter`,
// with `rounds` rounds (an even number: 8, 12 or 20).
void chacha_blocks(const ChaChaKey& key, std::uint64_t counter, std::uint64_t stream, int rounds,
                   std::uint32_t* out, std::size_t blocks);

}  // namespace gridloom::rng::detail
