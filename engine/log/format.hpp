// Formatted log calls: `warn(target, "Failed to load {}: {}", path, reason)`. The message is only
// formatted when the record would go somewhere.
#pragma once

#include <string_view>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "engine/log/log.hpp"

namespace engine::log {

namespace detail {
void write_formatted(Level level, std::string_view target, fmt::string_view format,
                     fmt::format_args args);

template <typename... Args>
void log_formatted(Level level, std::string_view target, fmt::format_string<Args...> format,
                   Args&&... args) {
    if (enabled(level, target)) {
        write_formatted(level, target, format, fmt::make_format_args(args...));
    }
}
}  // namespace detail

// With no arguments the plain overloads of log.hpp are chosen, so braces are printed as they are.
template <typename... Args>
void trace(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    detail::log_formatted(Level::Trace, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    detail::log_formatted(Level::Debug, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    detail::log_formatted(Level::Info, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    detail::log_formatted(Level::Warn, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    detail::log_formatted(Level::Error, target, format, std::forward<Args>(args)...);
}

}  // namespace engine::log
