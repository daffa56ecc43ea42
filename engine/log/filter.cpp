// Matching records against the output filter.
#include "engine/log/filter.hpp"

#include <algorithm>

namespace engine::log {

namespace {

// "engine::assets" matches "engine::assets" and "engine::assets::loader", not "engine::assetsx".
bool covers(std::string_view path, std::string_view target) {
    if (!target.starts_with(path)) {
        return false;
    }
    // The target is at least as long as the path here, so substr cannot throw. For
    // "engine::assets", the target "engine::assetsx" leaves "x" and fails.
    return target.size() == path.size() || target.substr(path.size()).starts_with("::");
}

}  // namespace

bool Filter::allows(Level record_level, std::string_view target) const {
    Level wanted = level;
    std::size_t best = 0u;
    bool matched = false;
    for (const Directive& directive : directives) {
        // The matched flag lets a directive with an empty target win although its size is not
        // above 0. Between duplicates the first one stays.
        if (covers(directive.target, target) && (!matched || directive.target.size() > best)) {
            wanted = directive.level;
            best = directive.target.size();
            matched = true;
        }
    }
    return record_level >= wanted;
}

Level Filter::lowest() const {
    Level result = level;
    for (const Directive& directive : directives) {
        // A directive stricter than the default leaves the result alone, as other targets still
        // use the default.
        result = std::min(result, directive.level);
    }
    return result;
}

}  // namespace engine::log
