// PNG decoding with libpng: palette, grey, 16-bit and interlaced images all become 8-bit RGBA.
#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>

#include "engine/assets/image.hpp"

namespace engine {

namespace {

// Larger images are refused rather than risking a huge allocation on a bad header.
constexpr std::uint32_t max_side = 16384;

// Deflate expands its input at most about 1032 times, so a file that could not hold its image
// even at that rate is refused before any pixel memory is allocated.
constexpr std::uint64_t max_deflate_ratio = 1032;

struct MemoryReader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};

// Carries everything that must survive a libpng error jump, and serves as both the error pointer
// and the read pointer of the callbacks.
struct DecodeState {
    MemoryReader reader;
    char error[256] = {};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t>* pixels = nullptr;
    std::vector<png_bytep>* rows = nullptr;
};

void on_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
    // Copies at most 255 characters; the buffer starts zeroed, so its last byte remains the
    // terminator.
    std::strncpy(state->error, message ? message : "invalid PNG data", sizeof(state->error) - 1);
    // libpng requires that an error handler never returns; this resumes at the setjmp in decode.
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void read_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
    MemoryReader& reader = state->reader;
    // offset never exceeds size, so the subtraction cannot wrap: with size 100 and offset 90, a
    // request for 10 bytes passes and one for 11 fails.
    if (length > reader.size - reader.offset) {
        png_error(png, "unexpected end of file");
    }
    std::memcpy(out, reader.data + reader.offset, length);
    reader.offset += length;
}

// Runs libpng between setjmp and its error longjmp; only plain data lives in this frame, and
// the outputs are owned by the caller.
bool decode(DecodeState* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, &on_error, &on_warning);
    if (!png) {
        std::strncpy(state->error, "out of memory", sizeof(state->error) - 1);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::strncpy(state->error, "out of memory", sizeof(state->error) - 1);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, &read_memory);
    png_set_user_limits(png, max_side, max_side);
    png_read_info(png, info);

    // The filtered rows that the image data must inflate to: a filter byte and the row.
    const std::uint64_t filtered_bytes =
        std::uint64_t{png_get_image_height(png, info)} * (png_get_rowbytes(png, info) + 1);
    if (filtered_bytes > max_deflate_ratio * state->reader.size) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "file of %zu bytes is too small to hold its %ux%u image", state->reader.size,
                      png_get_image_width(png, info), png_get_image_height(png, info));
        png_error(png, message);
    }

    const png_byte color_type = png_get_color_type(png, info);
    const png_byte bit_depth = png_get_bit_depth(png, info);
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bit_depth == 16) {
        png_set_scale_16(png);
    }
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    state->width = png_get_image_width(png, info);
    state->height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{state->width} * 4) {
        png_error(png, "unsupported pixel layout");
    }
    state->pixels->resize(std::size_t{state->width} * state->height * 4);
    state->rows->resize(state->height);
    for (std::uint32_t y = 0; y < state->height; ++y) {
        (*state->rows)[y] = state->pixels->data() + std::size_t{y} * state->width * 4;
    }
    png_read_image(png, state->rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

LoadResult<Image> AssetLoader<Image>::load(std::span<const std::uint8_t> bytes,
                                           const Settings& settings) {
    // The length is tested first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return LoadResult<Image>::fail("not a PNG file");
    }
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    DecodeState state;
    // Starts at offset 0, as libpng expects to read the signature itself.
    state.reader = {bytes.data(), bytes.size(), 0};
    state.pixels = &pixels;
    state.rows = &rows;
    if (!decode(&state)) {
        return LoadResult<Image>::fail(std::string("invalid PNG: ") + state.error);
    }
    Image image;
    image.width = state.width;
    image.height = state.height;
    image.rgba8 = std::move(pixels);
    image.sampler = settings.sampler;
    return LoadResult<Image>::ok(std::move(image));
}

}  // namespace engine
