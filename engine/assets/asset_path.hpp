// Asset paths: where the asset folder is, and how a requested path maps into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The folder holding the running executable (falls back to the working folder).
std::filesystem::path executable_folder();

// The asset folder for a configured path: relative paths are taken from the executable's folder.
std::filesystem::path resolve_asset_root(const std::string& file_path);

// The normalised form of a requested path ("a/./b.png" -> "a/b.png"), or nothing when the path
// is empty, absolute, or has a ".." component. Only lexical: a symbolic link inside the asset
// folder is followed wherever it points.
std::optional<std::string> normalize_asset_path(std::string_view requested);

namespace detail {

// Reads a whole file; on failure returns nothing and sets `error`.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path,
                                                   std::string& error);

}  // namespace detail

}  // namespace engine
