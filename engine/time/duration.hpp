// A span of time as whole seconds plus nanoseconds; arithmetic saturates instead of wrapping, so
// stopwatches that run for the largest duration never overflow.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace engine {

class Duration {
  public:
    static constexpr std::uint32_t nanos_per_sec = 1'000'000'000u;

    constexpr Duration() = default;
    // Nanoseconds of a second or more carry into the seconds (saturating at `MAX`).
    constexpr Duration(std::uint64_t secs, std::uint32_t nanos) {
        const std::uint64_t carry = nanos / nanos_per_sec;
        nanos %= nanos_per_sec;
        if (secs > UINT64_MAX - carry) {
            *this = max_value();
            return;
        }
        secs_ = secs + carry;
        nanos_ = nanos;
    }

    static const Duration ZERO;
    static const Duration MAX;

    static constexpr Duration from_secs(std::uint64_t secs) { return Duration(secs, 0u); }
    static constexpr Duration from_millis(std::uint64_t millis) {
        return Duration(millis / 1'000u, static_cast<std::uint32_t>(millis % 1'000u) * 1'000'000u);
    }
    static constexpr Duration from_nanos(std::uint64_t nanos) {
        return Duration(nanos / nanos_per_sec, static_cast<std::uint32_t>(nanos % nanos_per_sec));
    }
    // The float's exact binary value, truncated to whole nanoseconds: 1.8f is 1 s + 799,999,952 ns.
    // Negative and NaN give `ZERO`; values beyond the range (infinity included) give `MAX`.
    static Duration from_secs_f32(float secs);

    constexpr std::uint64_t secs() const { return secs_; }
    constexpr std::uint32_t subsec_nanos() const { return nanos_; }
    constexpr bool is_zero() const { return secs_ == 0u && nanos_ == 0u; }

    // Nanoseconds / 1e9 plus seconds, each step rounded to a 32-bit float.
    float as_secs_f32() const;
    double as_secs_f64() const;

    constexpr Duration saturating_add(Duration other) const {
        std::uint64_t secs = secs_ + other.secs_;
        if (secs < secs_) {
            return max_value();
        }
        std::uint32_t nanos = nanos_ + other.nanos_;
        if (nanos >= nanos_per_sec) {
            nanos -= nanos_per_sec;
            if (secs == UINT64_MAX) {
                return max_value();
            }
            ++secs;
        }
        return Duration(secs, nanos);
    }

    // Stops at `ZERO` when `other` is the longer one.
    constexpr Duration saturating_sub(Duration other) const {
        if (*this <= other) {
            return Duration();
        }
        std::uint64_t secs = secs_ - other.secs_;
        std::uint32_t nanos = nanos_;
        if (nanos < other.nanos_) {
            nanos += nanos_per_sec;
            --secs;
        }
        return Duration(secs, nanos - other.nanos_);
    }

    constexpr Duration operator+(Duration other) const { return saturating_add(other); }
    constexpr Duration operator-(Duration other) const { return saturating_sub(other); }
    constexpr Duration& operator+=(Duration other) { return *this = saturating_add(other); }
    constexpr Duration& operator-=(Duration other) { return *this = saturating_sub(other); }

    friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
    friend constexpr bool operator==(const Duration&, const Duration&) = default;

  private:
    static constexpr Duration max_value() {
        Duration d;
        d.secs_ = UINT64_MAX;
        d.nanos_ = nanos_per_sec - 1u;
        return d;
    }

    // Seconds first so that the defaulted comparison orders by seconds, then nanoseconds.
    std::uint64_t secs_ = 0u;
    std::uint32_t nanos_ = 0u;
};

// Seconds with nine decimals, e.g. "1.799999952s"; for test failures and logs.
std::ostream& operator<<(std::ostream& out, Duration duration);

inline constexpr Duration Duration::ZERO{};
inline constexpr Duration Duration::MAX = Duration::max_value();

}  // namespace engine
