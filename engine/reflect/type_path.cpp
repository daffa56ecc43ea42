// Splitting type paths into their module and short-name parts.
#include "engine/reflect/type_path.hpp"

namespace engine::detail {

std::string_view crate_of(std::string_view module_path) {
    // Without a "::", find returns npos, and substr clamps that count to the end of the view.
    return module_path.substr(0, module_path.find("::"));
}

SplitPath split_type_path(std::string_view type_path) {
    int depth = 0;
    std::size_t split = std::string_view::npos;
    // Comparing i + 1 keeps the look-ahead inside the view and avoids wrapping below zero on an
    // empty path.
    for (std::size_t i = 0; i + 1 < type_path.size(); ++i) {
        const char c = type_path[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && type_path[i + 1] == ':') {
            // Later matches overwrite earlier ones: "a::b::Name<x::Y>" ends with split at 4.
            split = i;
            ++i;
        }
    }
    if (split == std::string_view::npos) {
        return {std::nullopt, type_path};
    }
    return {type_path.substr(0, split), type_path.substr(split + 2)};
}

}  // namespace engine::detail
