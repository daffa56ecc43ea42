// The application exit request: success, or an error code from 1 to 255.
#pragma once

#include <cstdint>

namespace engine {

struct AppExit {
    std::uint8_t code = 0;

    static constexpr AppExit success() { return {0}; }
    // An error exit; code 0 is not an error, so it becomes 1.
    static constexpr AppExit error(std::uint8_t code = 1) {
        return {static_cast<std::uint8_t>(code == 0 ? 1 : code)};
    }
    constexpr bool is_success() const { return code == 0; }
    constexpr bool is_error() const { return code != 0; }
    friend constexpr bool operator==(const AppExit&, const AppExit&) = default;
};

// Exit status of a process whose main routine threw (a system failed).
inline constexpr int kPanicExitStatus = 101;

}  // namespace engine
