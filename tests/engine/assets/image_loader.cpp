// PNG decoding of every colour layout to 8-bit RGBA, and refusal of bad data.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/assets/image.hpp"

#include "tests/common/media_files.hpp"

namespace engine {
namespace {

using testing_media::PngKind;

// Small PNG files are written to a temporary folder, read back whole and decoded from memory.
// `decode` covers the cases with default settings, while the sampler test calls the loader
// directly to pass its own. A good load carries an image, and a refused one carries no image but a
// non-empty error text, so the tests check both sides. A file that can't be opened reads as an
// empty vector, which is itself one of the refused inputs.
std::vector<std::uint8_t> read_all(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

LoadResult<Image> decode(const std::vector<std::uint8_t>& bytes) {
    return AssetLoader<Image>::load(bytes, {});
}

// Four pixels: red opaque, green half transparent, blue, white clear; top row first.
const std::vector<std::uint8_t> colours = {255, 0, 0,   255, 0,   255, 0,   128,
                                           0,   0, 255, 255, 255, 255, 255, 0};
// Grey pixels that survive a 1-bit round trip: black and white.
const std::vector<std::uint8_t> greys = {0,   0,   0,   255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 0,   0,   0,   255};

TEST(PngLoader, EveryLayoutBecomesRgba8) {
    const struct {
        PngKind kind;
        const std::vector<std::uint8_t>& input;
        // What a layout can't store comes back as a fixed value. RGB has no alpha, so 128 and 0
        // both return as 255. The grey rows follow the red channel and not a brightness: red (255,
        // 0, 0) gives 255, while green (0, 255, 0) gives 0.
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {PngKind::Rgba8, colours, colours},
        {PngKind::Rgba16, colours, colours},
        {PngKind::Palette8, colours, colours},
        {PngKind::Rgb8,
         colours,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        {PngKind::Grey8,
         colours,
         {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {PngKind::GreyAlpha8,
         colours,
         {255, 255, 255, 255, 0, 0, 0, 128, 0, 0, 0, 255, 255, 255, 255, 0}},
        {PngKind::Grey1, greys, greys},
    };
    testing_media::TempFolder temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Every round overwrites the same file. That works because the bytes are read in full
        // before the next layout is written.
        const std::filesystem::path path = temp.path() / "image.png";
        testing_media::write_png(path, 2, 2, c.input, c.kind);
        const LoadResult<Image> result = decode(read_all(path));
        // Stops the test before the lines below dereference a missing image, and prints the
        // loader's reason.
        ASSERT_TRUE(result.value) << result.error;
        EXPECT_EQ(result.value->width, 2u);
        EXPECT_EQ(result.value->height, 2u);
        EXPECT_EQ(result.value->rgba8, c.expected);
    }
}

TEST(PngLoader, KeepsTheSamplerOfItsSettings) {
    testing_media::TempFolder temp;
    testing_media::write_png(temp.path() / "a.png", 2, 2, colours);
    ImageLoaderSettings settings;
    settings.sampler = ImageSampler::nearest();
    // The clamp is changed after the factory call, so the comparison covers a sampler adjusted by
    // hand and not just a ready-made one.
    settings.sampler.anisotropy_clamp = 4;
    const LoadResult<Image> result =
        AssetLoader<Image>::load(read_all(temp.path() / "a.png"), settings);
    ASSERT_TRUE(result.value);
    EXPECT_EQ(result.value->sampler, settings.sampler);
}

TEST(PngLoader, RefusesBadData) {
    testing_media::TempFolder temp;
    testing_media::write_png(temp.path() / "a.png", 16, 16,
                             std::vector<std::uint8_t>(16 * 16 * 4, 7));
    const std::vector<std::uint8_t> valid = read_all(temp.path() / "a.png");
    std::vector<std::uint8_t> flipped = valid;
    flipped[40] ^= 0xFF;  // inside the header chunk: its checksum no longer matches

    // The inputs go from nothing at all to nearly right. The first 8 bytes of a PNG are its
    // signature, so the third input begins like a real file but has no chunk after it, and the
    // fourth stops halfway through the file.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
        std::vector<std::uint8_t>(valid.begin(), valid.begin() + 8),
        std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2),
        flipped,
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const LoadResult<Image> result = decode(inputs[i]);
        // The two checks go together: a missing image without a message would leave the caller
        // nothing to report.
        EXPECT_FALSE(result.value) << "input " << i;
        EXPECT_FALSE(result.error.empty()) << "input " << i;
    }
}

// A file cannot hold more than about 1032 bytes of image data per byte (deflate's limit), so a
// header claiming far more is refused before any pixel memory is taken; a real image that
// compresses as well as any can still loads.
TEST(PngLoader, HeaderClaimingMoreThanTheFileCanHoldIsRefused) {
    for (const auto& [width, height] : {std::pair{16384u, 16384u}, std::pair{4000u, 3000u}}) {
        const LoadResult<Image> result = decode(testing_media::png_claiming(width, height));
        ASSERT_FALSE(result.value);
        EXPECT_NE(result.error.find("too small to hold its " + std::to_string(width) + "x" +
                                    std::to_string(height) + " image"),
                  std::string::npos)
            << result.error;
    }

    testing_media::TempFolder temp;
    testing_media::write_png(temp.path() / "black.png", 2048, 2048,
                             std::vector<std::uint8_t>(std::size_t{2048} * 2048 * 4, 0));
    const std::vector<std::uint8_t> black = read_all(temp.path() / "black.png");
    const LoadResult<Image> loaded = decode(black);
    ASSERT_TRUE(loaded.value) << loaded.error << " (" << black.size() << " bytes)";
    EXPECT_EQ(loaded.value->width, 2048u);
    EXPECT_EQ(loaded.value->rgba8.size(), std::size_t{2048} * 2048 * 4);
}

}  // namespace
}  // namespace engine
