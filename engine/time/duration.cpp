// Float conversions of `Duration`, done on the float's bits so that no rounding creeps in.
#include "engine/time/duration.hpp"

#include <bit>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

Duration Duration::from_secs_f32(float secs) {
    if (std::isnan(secs) || secs <= 0.0f) {
        return ZERO;
    }
    if (std::isinf(secs)) {
        return MAX;
    }
    // secs = mantissa * 2^exponent exactly.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(secs);
    const int biased = static_cast<int>((bits >> 23u) & 0xffu);
    std::uint64_t mantissa = bits & 0x7fffffu;
    int exponent = -149;  // subnormal
    if (biased != 0) {
        mantissa |= 0x800000u;
        exponent = biased - 150;
    }

    if (exponent >= 0) {
        // A whole number of seconds; more than 64 bits of them saturates.
        if (exponent > 40) {
            return MAX;
        }
        return from_secs(mantissa << exponent);
    }
    const int shift = -exponent;
    const std::uint64_t whole = shift >= 64 ? 0u : mantissa >> shift;
    const std::uint64_t fraction = shift >= 64 ? mantissa : mantissa & ((1ull << shift) - 1u);
    // fraction < 2^24 and 1e9 < 2^30, so the product fits in 64 bits; truncate to nanoseconds.
    const std::uint64_t scaled = fraction * nanos_per_sec;
    const std::uint64_t nanos = shift >= 64 ? 0u : scaled >> shift;
    return Duration(whole, static_cast<std::uint32_t>(nanos));
}

float Duration::as_secs_f32() const {
    const float nanos = static_cast<float>(nanos_) / 1'000'000'000.0f;
    return nanos + static_cast<float>(secs_);
}

double Duration::as_secs_f64() const {
    return static_cast<double>(nanos_) / 1'000'000'000.0 + static_cast<double>(secs_);
}

std::ostream& operator<<(std::ostream& out, Duration duration) {
    char nanos[16] = {};
    std::snprintf(nanos, sizeof nanos, "%09u", static_cast<unsigned>(duration.subsec_nanos()));
    return out << duration.secs() << '.' << nanos << 's';
}

}  // namespace engine
