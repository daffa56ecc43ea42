// Float to unsigned 64-bit conversion that saturates instead of invoking undefined behaviour.
#pragma once

#include <cstdint>
#include <limits>

namespace spirewalk::stats::detail {

// Truncates toward zero; negative values and NaN give 0, values of 2^64 or more give the maximum.
inline std::uint64_t saturating_u64(float value) {
    // 2^64 is exactly representable as a float; the largest float below it fits in 64 bits.
    constexpr float kTwoPow64 = 18446744073709551616.0f;
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= kTwoPow64) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(value);
}

}  // namespace spirewalk::stats::detail
