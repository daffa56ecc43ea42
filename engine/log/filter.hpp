// Which records reach the output: a default level, and per-module overrides that apply to a
// module path and everything below it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"

namespace engine::log {

struct Directive {
    // A module path such as "engine::assets"; matches itself and "engine::assets::...".
    std::string target;
    Level level = Level::Info;
};

struct Filter {
    // Debug and trace records stay quiet unless asked for.
    Level level = Level::Info;
    // The longest matching target wins.
    std::vector<Directive> directives;

    bool allows(Level record_level, std::string_view target) const;
    // The lowest level that any target lets through.
    Level lowest() const;
};

// The output's filter for the whole process; capture sinks see records regardless of it.
void set_filter(Filter filter);
Filter filter();

}  // namespace engine::log
