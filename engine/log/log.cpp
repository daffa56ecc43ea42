// The free logging functions, all routed through the dispatcher.
#include "engine/log/log.hpp"

#include "engine/log/detail/dispatcher.hpp"
#include "engine/log/filter.hpp"
#include "engine/log/format.hpp"

namespace engine::log {

// Gives each level its lower-case name and hands writing, enabled checks and filter access to the
// object that Dispatcher::instance() returns, so no logging state is kept here. A formatted record
// is first turned into plain text and then takes the same write call as the others.
std::string_view to_string(Level level) {
    switch (level) {
        case Level::Trace:
            return "trace";
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warn:
            return "warn";
        case Level::Error:
            return "error";
    }
    // Reached only by a value outside the five enumerators, such as a cast 7, which then reads as
    // an error.
    return "error";
}

void write(Level level, std::string_view target, std::string_view message) {
    detail::Dispatcher::instance().write(level, target, message);
}

bool enabled(Level level, std::string_view target) {
    return detail::Dispatcher::instance().enabled(level, target);
}

void set_filter(Filter filter) {
    detail::Dispatcher::instance().set_filter(std::move(filter));
}

Filter filter() {
    return detail::Dispatcher::instance().filter();
}

void detail::write_formatted(Level level, std::string_view target, fmt::string_view format,
                             fmt::format_args args) {
    // The text is built before the dispatcher sees the level, and this local string keeps it alive
    // during the write.
    const std::string message = fmt::vformat(format, args);
    Dispatcher::instance().write(level, target, message);
}

}  // namespace engine::log
