// Real image and sound files for tests and benchmarks: a temporary folder, PNG files written
// with libpng and Ogg Vorbis files encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_media {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The colour layouts of PNG files, as libpng names them.
enum class PngKind { Rgba8, Rgb8, Grey8, GreyAlpha8, Grey1, Palette8, Rgba16 };

// Writes a PNG of `width` x `height` whose pixels, read back as RGBA8, are `rgba8` (for lossy
// kinds: grey takes the red channel, alpha is dropped where the kind has none; a palette is
// built from the distinct colours).
void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               const std::vector<std::uint8_t>& rgba8, PngKind kind = PngKind::Rgba8);

// Encodes interleaved samples to Ogg Vorbis bytes.
std::vector<std::uint8_t> encode_ogg(int sample_rate, int channels,
                                     const std::vector<float>& samples);

// A sine tone of `frames` frames at amplitude `amplitude`, the same on every channel.
std::vector<float> sine(int sample_rate, int channels, std::size_t frames, float frequency,
                        float amplitude);

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);

// A PNG of 1 x 1 pixel whose header then claims `width` x `height`, its checksum mended: a file
// far too small for the image it announces.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height);

// Rewrites the granule position (the frame count so far) of the last page of an Ogg stream and
// mends that page's checksum: a sound that claims another length than it holds.
void set_last_granule(std::vector<std::uint8_t>& ogg, std::int64_t granule);

}  // namespace testing_media
