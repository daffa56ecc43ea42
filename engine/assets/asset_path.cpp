// Locating the asset folder and mapping requested paths into it.
#include "engine/assets/asset_path.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

// Finds the asset folder from the running executable, turns requested paths into normalised
// relative keys, and reads whole files into memory. Path checks work on the text alone, and only
// read_file opens an asset. Failures come back as an empty optional, with a reason in the case of
// read_file.
std::filesystem::path executable_folder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path()) {
        return exe.parent_path();
    }
    return std::filesystem::current_path(error);
}

std::filesystem::path resolve_asset_root(const std::string& file_path) {
    const std::filesystem::path configured(file_path);
    if (configured.is_absolute()) {
        return configured.lexically_normal();
    }
    return (executable_folder() / configured).lexically_normal();
}

std::optional<std::string> normalize_asset_path(std::string_view requested) {
    if (requested.empty() || requested.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::filesystem::path path(requested);
    // A path with a root would replace the asset folder when joined to it with the / operator, so
    // anything rooted is refused.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return std::nullopt;
    }
    // This has to come before normalising, which would fold "a/../b" into "b" and hide the ".."
    // component.
    for (const std::filesystem::path& part : path) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    const std::filesystem::path normal = path.lexically_normal();
    // A trailing slash, as in "a/", leaves no filename, so folder paths are refused along with
    // ".".
    if (normal.empty() || normal == "." || !normal.has_filename()) {
        return std::nullopt;
    }
    return normal.generic_string();
}

namespace detail {

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path,
                                                   std::string& error) {
    std::error_code status_error;
    const std::filesystem::file_status status = std::filesystem::status(path, status_error);
    if (!std::filesystem::exists(status)) {
        error = "file not found";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::string("cannot open file: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before the cast to an unsigned size.
    if (size < 0) {
        error = "cannot read file";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and returns an empty vector, which callers can tell apart from
    // a failure.
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read file";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace detail

}  // namespace engine
