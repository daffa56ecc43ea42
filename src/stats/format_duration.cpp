// Timer text for the statistics panel.
#include "src/stats/format_duration.hpp"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "src/stats/saturating_cast.hpp"

namespace spirewalk::stats {

// Converts to whole milliseconds once and takes every part from that integer, so the parts cannot
// disagree through separate rounding. For 3661.5 s that is 3,661,500 ms: no days, then 1, 1, 1 and
// 500, printed as "01:01:01.500".
std::string format_duration(float seconds) {
    const std::uint64_t ms = detail::saturating_u64(seconds * 1000.0f);
    const std::uint64_t days = ms / 86'400'000u;
    const std::uint64_t hours = (ms / 3'600'000u) % 24u;
    const std::uint64_t minutes = (ms / 60'000u) % 60u;
    const std::uint64_t secs = (ms / 1000u) % 60u;
    const std::uint64_t millis = ms % 1000u;

    // Room for 20 digits of days plus the fixed parts.
    char buffer[48] = {};
    int length = 0;
    const auto append = [&](const char* format, std::uint64_t value) {
        // snprintf returns the characters written without the terminator, so the next part starts
        // on the terminator and overwrites it.
        length += std::snprintf(buffer + length, sizeof(buffer) - static_cast<std::size_t>(length),
                                format, value);
    };
    if (days > 0u) {
        append("%" PRIu64 "d ", days);
    }
    if (days > 0u || hours > 0u) {
        append("%02" PRIu64 ":", hours);
    }
    // Testing the larger parts too keeps zeros in the middle: exactly one hour prints
    // "01:00:00.000".
    if (days > 0u || hours > 0u || minutes > 0u) {
        append("%02" PRIu64 ":", minutes);
    }
    append("%02" PRIu64 ".", secs);
    append("%03" PRIu64, millis);
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace spirewalk::stats
