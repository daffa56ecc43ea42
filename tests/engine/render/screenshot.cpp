// Writing read-back pixels as PNG files.
#include "engine/render/screenshot.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Binary mode keeps the bytes as stored; the PNG signature contains a carriage return and a
// newline that text mode could alter on some platforms. A file that cannot be opened gives an
// empty vector, which the size check in the test catches.
std::vector<unsigned char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t big_endian(const std::vector<unsigned char>& bytes, std::size_t at) {
    // Each byte is widened to 32 unsigned bits before the shift. Otherwise it would be promoted to
    // a signed int, and a byte of 128 or more shifted by 24 would reach the sign bit.
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

TEST(Screenshot, WritesAnRgbaPng) {
    engine::Screenshot image;
    image.width = 3;
    image.height = 2;
    image.rgba.assign(3 * 2 * 4, 200);
    const auto path = std::filesystem::temp_directory_path() / "engine_screenshot_test.png";
    engine::write_png(path, image);

    const std::vector<unsigned char> bytes = read_file(path);
    std::filesystem::remove(path);
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4).
    // The ASSERT stops the test before the fixed offsets below read past the end.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    // IHDR: width, height, 8 bits, colour type 6 (RGBA).
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(big_endian(bytes, 16), 3u);
    EXPECT_EQ(big_endian(bytes, 20), 2u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 6);
}

TEST(Screenshot, RefusesBadImagesAndUnwritablePaths) {
    engine::Screenshot image;
    EXPECT_THROW(engine::write_png("/tmp/never.png", image), std::runtime_error);
    image.width = 2;
    image.height = 2;
    // A 2 by 2 RGBA image needs 16 bytes, so 4 are too few. The next case has the right size,
    // which leaves the path as the one reason to fail.
    image.rgba.assign(4, 0);
    EXPECT_THROW(engine::write_png("/tmp/never.png", image), std::runtime_error);
    image.rgba.assign(16, 0);
    EXPECT_THROW(engine::write_png("/nonexistent-dir/shot.png", image), std::runtime_error);
}

}  // namespace
