// Debug texts of the maze errors.
#include "src/maze/error.hpp"

namespace spirewalk::maze {

namespace {

// A text in double quotes, with quotes and backslashes escaped.
std::string quoted(const std::string& text) {
    // The reserve covers the text and its two outer quotes; each escape adds one more character.
    // The three characters a"b come out as "a\"b".
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// One overload per alternative of `MazeError::value`. The visit in `to_string` must accept each of
// them, so an alternative added without its overload here does not compile.
struct DebugText {
    std::string operator()(const MazeError::FloorNotFound& e) const {
        return "FloorNotFound(" + std::to_string(e.floor) + ")";
    }
    std::string operator()(const MazeError::GenerationFailed& e) const {
        return "GenerationFailed { radius: " + std::to_string(e.radius) +
               ", seed: " + std::to_string(e.seed) + " }";
    }
    std::string operator()(const MazeError::TileNotFound& e) const {
        return "TileNotFound(" + e.entity.to_string() + ")";
    }
    std::string operator()(const MazeError::AssetCreationFailed&) const {
        return "AssetCreationFailed";
    }
    std::string operator()(const MazeError::ConfigurationError& e) const {
        return "ConfigurationError(" + quoted(e.message) + ")";
    }
    std::string operator()(const MazeError::Other& e) const {
        // The pointer may be null, as in a default-constructed `Other`; the text is then
        // "Other()".
        return "Other(" + std::string(e.error ? e.error->what() : "") + ")";
    }
};

}  // namespace

std::string to_string(const MazeError& error) {
    return std::visit(DebugText{}, error.value);
}

}  // namespace spirewalk::maze
