// PNG output through libpng's simplified writing interface.
#include "engine/render/screenshot.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

#include <png.h>

namespace engine {

// Checks that the pixel buffer matches the stated size, describes it to libpng as 8-bit RGBA and
// writes it in one call, turning either failure into an exception that names the path.
void write_png(const std::filesystem::path& path, const Screenshot& image) {
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t{image.width} * image.height * 4) {
        throw std::runtime_error("Cannot write " + path.string() + ": empty or inconsistent image");
    }
    png_image png;
    // The zeroed struct leaves the opaque pointer null, as libpng requires before a first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    // The row stride is in bytes here, 4 per pixel, so a 640-pixel row takes 2560.
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(),
                                           static_cast<png_int_32>(image.width * 4), nullptr);
    if (ok == 0) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw std::runtime_error("Cannot write " + path.string() + ": " + reason);
    }
}

}  // namespace engine
