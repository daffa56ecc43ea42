// Logging: every record has a level and a target, the module path of the code that logs it
// (e.g. "spirewalk::player::systems::movement"). Records go to stderr as
// "[warn spirewalk::player::systems::movement] text" when the filter lets them through, and to
// every live capture sink. Safe to call from any thread. Formatted forms are in format.hpp.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::log {

enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };

// "trace", "debug", "info", "warn" or "error".
std::string_view to_string(Level level);

void write(Level level, std::string_view target, std::string_view message);

// Whether a record would go anywhere (the output or a capture); lets callers skip costly messages.
bool enabled(Level level, std::string_view target);

inline void trace(std::string_view target, std::string_view message) {
    write(Level::Trace, target, message);
}
inline void debug(std::string_view target, std::string_view message) {
    write(Level::Debug, target, message);
}
inline void info(std::string_view target, std::string_view message) {
    write(Level::Info, target, message);
}
inline void warn(std::string_view target, std::string_view message) {
    write(Level::Warn, target, message);
}
inline void error(std::string_view target, std::string_view message) {
    write(Level::Error, target, message);
}

}  // namespace engine::log
