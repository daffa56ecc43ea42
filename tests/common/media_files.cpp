// Writing test PNG and Ogg Vorbis files with the real encoders.
#include "tests/common/media_files.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <png.h>
#include <vorbis/vorbisenc.h>

#include <ogg/ogg.h>
#include <zlib.h>

namespace testing_media {

// Produces real PNG and Ogg Vorbis bytes through libpng, libvorbis and libogg, plus the folder
// that holds them on disk and two ways to make a file's header lie. Pixels go straight from memory
// to a file, while sound is encoded into a byte vector that a caller can alter and then store. The
// functions that falsify a header start from valid bytes, change a few fields in place and
// recompute the checksum, so a decoder gets past the checksum and meets the false claim itself.
// Failures that are detected surface as std::runtime_error or filesystem exceptions.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spirewalk-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string itself, so `pattern` holds the real
    // folder name only after this call succeeds; that is why path_ is assigned last.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The overload taking an error code does not throw on file system errors, which matters in a
    // destructor that may run while another exception is unwinding.
    std::filesystem::remove_all(path_, error);
}

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both opening and writing.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Stream buffer iterators read raw bytes, whereas formatted extraction would skip those that
    // look like whitespace. An empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

namespace {

// Writes the most significant byte first, the order PNG uses for its integers: 640 is 0x280 and
// becomes 00 00 02 80. `out` needs room for four bytes.
void put_u32_be(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// Owns the C handles of one PNG being written, so that each exit from write_png, exceptions
// included, releases whatever had been created by then. The libpng structs go before the file they
// write to is closed.
struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) {
            png_destroy_write_struct(&png, info ? &info : nullptr);
        }
        if (file) {
            std::fclose(file);
        }
    }
};

}  // namespace

// `rgba8` must hold width * height * 4 bytes whatever the kind; the conversion to the stored
// layout happens row by row below. Missing parent folders are created first.
void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               const std::vector<std::uint8_t>& rgba8, PngKind kind) {
    std::filesystem::create_directories(path.parent_path());
    int color_type = PNG_COLOR_TYPE_RGBA;
    int bit_depth = 8;
    int channels = 4;
    switch (kind) {
        case PngKind::Rgba8:
            break;
        case PngKind::Rgb8:
            color_type = PNG_COLOR_TYPE_RGB;
            channels = 3;
            break;
        case PngKind::Grey8:
            color_type = PNG_COLOR_TYPE_GRAY;
            channels = 1;
            break;
        case PngKind::GreyAlpha8:
            color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            break;
        case PngKind::Grey1:
            color_type = PNG_COLOR_TYPE_GRAY;
            bit_depth = 1;
            channels = 1;
            break;
        case PngKind::Palette8:
            color_type = PNG_COLOR_TYPE_PALETTE;
            channels = 1;
            break;
        case PngKind::Rgba16:
            bit_depth = 16;
            break;
    }

    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    out.info = png_create_info_struct(out.png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. The jump
    // target must be set before the writing calls below, and the throw lets `out` clean up.
    if (setjmp(png_jmpbuf(out.png))) {
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, width, height, bit_depth, color_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    std::map<std::uint32_t, int> palette_index;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (kind == PngKind::Palette8) {
        // Gives each distinct RGBA value an index in order of first appearance. Alpha is part of
        // the key, so the same colour at two opacities takes two entries. Pixel 10, 20, 30, 255
        // has the key 0x0A141EFF. An index is stored in one byte, so a picture may use at most 256
        // such values.
        for (std::size_t p = 0; p < std::size_t{width} * height; ++p) {
            const std::uint8_t* px = &rgba8[p * 4];
            const std::uint32_t key = (px[0] << 24) | (px[1] << 16) | (px[2] << 8) | px[3];
            if (!palette_index.contains(key)) {
                palette_index[key] = static_cast<int>(palette.size());
                palette.push_back({px[0], px[1], px[2]});
                alphas.push_back(px[3]);
            }
        }
        png_set_PLTE(out.png, out.info, palette.data(), static_cast<int>(palette.size()));
        // PLTE has no room for alpha, so tRNS carries it in a parallel list with the same indices.
        // Both must be set before png_write_info, which writes them ahead of the pixel data.
        png_set_tRNS(out.png, out.info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(out.png, out.info);

    // Rounds up to whole bytes, which matters for one-bit pixels: a Grey1 row of 10 pixels needs
    // (10 + 7) / 8 = 2 bytes, an Rgb8 row of 5 pixels (120 + 7) / 8 = 15.
    const std::size_t row_bytes = (std::size_t{width} * channels * bit_depth + 7) / 8;
    std::vector<png_byte> row(row_bytes);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Grey1 only ever sets bits in the shared row buffer, so without this reset white pixels
        // of one row would carry over into the next.
        std::fill(row.begin(), row.end(), 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* px = &rgba8[(std::size_t{y} * width + x) * 4];
            switch (kind) {
                case PngKind::Rgba8:
                    std::memcpy(&row[x * 4], px, 4);
                    break;
                case PngKind::Rgb8:
                    std::memcpy(&row[x * 3], px, 3);
                    break;
                case PngKind::Grey8:
                    row[x] = px[0];
                    break;
                case PngKind::GreyAlpha8:
                    row[x * 2] = px[0];
                    row[x * 2 + 1] = px[3];
                    break;
                case PngKind::Grey1:
                    // Red values from 128 up become white. The leftmost pixel sits in the highest
                    // bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
                    if (px[0] >= 128) {
                        row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
                    }
                    break;
                case PngKind::Palette8: {
                    // Must pack the channels exactly as the palette pass did, or the look-up would
                    // miss and insert index 0.
                    const std::uint32_t key = (px[0] << 24) | (px[1] << 16) | (px[2] << 8) | px[3];
                    row[x] = static_cast<png_byte>(palette_index[key]);
                    break;
                }
                case PngKind::Rgba16:
                    for (int c = 0; c < 4; ++c) {
                        // Big-endian 16-bit, the 8-bit value repeated so it scales back exactly.
                        row[x * 8 + c * 2] = px[c];
                        row[x * 8 + c * 2 + 1] = px[c];
                    }
                    break;
            }
        }
        png_write_row(out.png, row.data());
    }
    png_write_end(out.png, nullptr);
}

std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    const TempFolder folder;
    const std::filesystem::path path = folder.path() / "seed.png";
    // One pixel is enough, since only the header is altered afterwards. The folder disappears on
    // return, by which time the bytes are in memory.
    write_png(path, 1, 1, {10, 20, 30, 255});
    std::vector<std::uint8_t> bytes = read_bytes(path);
    // The signature (8 bytes), then IHDR: length (4), type (4), width, height, 5 more bytes, CRC
    // over type and data.
    constexpr std::size_t type_at = 12;
    // IHDR data is always 13 bytes. With the type at 12, width lies at 16, height at 20 and the
    // CRC at 29; the CRC covers the 17 bytes from 12 to 28.
    constexpr std::size_t data_size = 13;
    put_u32_be(&bytes[type_at + 4], width);
    put_u32_be(&bytes[type_at + 8], height);
    const auto crc = static_cast<std::uint32_t>(crc32(0, &bytes[type_at], 4 + data_size));
    put_u32_be(&bytes[type_at + 4 + data_size], crc);
    return bytes;
}

void set_last_granule(std::vector<std::uint8_t>& ogg, std::int64_t granule) {
    // Pages start with "OggS"; the header is 27 bytes plus one lacing value per segment.
    std::size_t last = ogg.size();
    // Hops from page to page by computing each length: two segments with lacing values 255 and 10
    // make a body of 265 bytes and a page of 27 + 2 + 265 = 294. Hopping avoids mistaking "OggS"
    // inside sound data for a page start.
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        if (std::memcmp(&ogg[at], "OggS", 4) != 0) {
            throw std::runtime_error("not an Ogg page");
        }
        const std::size_t segments = ogg[at + 26];
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) {
            body += ogg[at + 27 + s];
        }
        last = at;
        at += 27 + segments + body;
    }
    if (last == ogg.size()) {
        throw std::runtime_error("no Ogg page");
    }
    // The granule position occupies bytes 6 to 13 of the page header, least significant byte
    // first.
    for (int i = 0; i < 8; ++i) {
        ogg[last + 6 + i] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i));
    }
    const std::size_t header_len = 27 + std::size_t{ogg[last + 26]};
    // Points libogg at the header and body inside the vector, so ogg_page_checksum_set writes the
    // new checksum straight into `ogg`.
    ogg_page page{};
    page.header = &ogg[last];
    page.header_len = static_cast<long>(header_len);
    page.body = &ogg[last + header_len];
    page.body_len = static_cast<long>(ogg.size() - last - header_len);
    ogg_page_checksum_set(&page);
}

std::vector<std::uint8_t> encode_ogg(int sample_rate, int channels,
                                     const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sample_rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder rejected the layout");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The stream serial number is fixed rather than random, so it does not vary between runs.
    ogg_stream_init(&stream, 12345);

    std::vector<std::uint8_t> bytes;
    ogg_page page;
    auto append_page = [&bytes](const ogg_page& p) {
        bytes.insert(bytes.end(), p.header, p.header + p.header_len);
        bytes.insert(bytes.end(), p.body, p.body + p.body_len);
    };

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // Flushing forces out a partly filled page. Vorbis requires the first audio packet to begin on
    // a fresh page, so the headers may not share one with it.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append_page(page);
    }

    // Feeds the encoder and moves every finished packet into pages.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append_page(page);
                }
            }
        }
    };
    // Counts whole frames, so leftover samples that do not fill one are ignored. 2500 frames are
    // fed as chunks of 1024, 1024 and 452.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t chunk = 1024;
    for (std::size_t start = 0; start < frames;) {
        const std::size_t count = std::min(chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t f = 0; f < count; ++f) {
            for (int c = 0; c < channels; ++c) {
                // Turns interleaved samples into the one array per channel that libvorbis expects.
                buffer[c][f] = samples[(start + f) * channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        start += count;
        drain();
    }
    // Writing zero frames tells the encoder that the input has ended. It then releases the blocks
    // it was holding back and marks the last packet, so one more drain and flush are needed.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        append_page(page);
    }

    // Released in reverse order of creation, because the block refers to the DSP state and that
    // state to `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

std::vector<float> sine(int sample_rate, int channels, std::size_t frames, float frequency,
                        float amplitude) {
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        // At 48000 Hz, a 12000 Hz tone gains a quarter turn per frame, so frame 0 is 0 and frame 1
        // is `amplitude`.
        const float value = amplitude * std::sin(2.0f * 3.14159265f * frequency *
                                                 static_cast<float>(f) / sample_rate);
        for (int c = 0; c < channels; ++c) {
            samples[f * channels + c] = value;
        }
    }
    return samples;
}

}  // namespace testing_media
