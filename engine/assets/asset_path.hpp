// Asset paths: where the asset folder is, and how a requested path maps into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Larger files are refused before they are read: no game asset comes near this size, and every
// file is read whole into memory.
inline constexpr std::uintmax_t max_asset_file_bytes = std::uintmax_t{256} << 20;

// The folder holding the running executable (falls back to the working folder).
std::filesystem::path executable_folder();

// The asset folder for a configured path: relative paths are taken from the executable's folder.
std::filesystem::path resolve_asset_root(const std::string& file_path);

// A requested path in normal form ("a/./b.png" -> "a/b.png"), or why it names no file of the
// asset folder: an empty path or one with a NUL character is invalid, an absolute one or one
// with a ".." component is outside the folder, and one that names a folder ("images/", ".") is
// not a file. Only lexical: a symbolic link inside the asset folder is followed wherever it
// points.
struct AssetPathCheck {
    std::optional<std::string> normal;
    // Empty when `normal` is set.
    std::string reason;
};
AssetPathCheck check_asset_path(std::string_view requested);

// The normal form of check_asset_path, or nothing when the path is refused.
std::optional<std::string> normalize_asset_path(std::string_view requested);

namespace detail {

// Reads a whole regular file of at most max_asset_file_bytes; on failure returns nothing and
// sets `error` to what happened (not found, too many symbolic links, name too long, not a
// regular file, too large, ...).
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path,
                                                   std::string& error);

}  // namespace detail

}  // namespace engine
