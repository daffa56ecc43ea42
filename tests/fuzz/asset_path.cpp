// Fuzzes asset path normalisation: a path is either refused with a reason or normalised to a
// relative path with no "." or ".." parts that normalises to itself.
#include "engine/assets/asset_path.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view requested(reinterpret_cast<const char*>(data), size);
    const engine::AssetPathCheck checked = engine::check_asset_path(requested);
    if (!checked.normal) {
        if (checked.reason.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::filesystem::path normal(*checked.normal);
    if (!checked.reason.empty() || normal.is_absolute() || !normal.has_filename()) {
        std::abort();
    }
    for (const std::filesystem::path& part : normal) {
        if (part == ".." || part == "." || part.empty()) {
            std::abort();
        }
    }
    if (engine::normalize_asset_path(*checked.normal) != checked.normal) {
        std::abort();
    }
    return 0;
}
