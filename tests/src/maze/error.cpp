// Debug texts of the maze errors.
#include "src/maze/error.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

using spirewalk::maze::MazeError;

// Each row pairs an error with the exact text expected. The second failure row holds the largest
// 16-bit and 64-bit values, so narrowing or a signed conversion would show. A quote in a
// configuration message comes out escaped inside the quoted text.
TEST(MazeError, DebugTexts) {
    const struct {
        MazeError error;
        std::string text;
    } cases[] = {
        {{MazeError::FloorNotFound{3}}, "FloorNotFound(3)"},
        {{MazeError::GenerationFailed{6, 42}}, "GenerationFailed { radius: 6, seed: 42 }"},
        {{MazeError::GenerationFailed{65535, 18446744073709551615ull}},
         "GenerationFailed { radius: 65535, seed: 18446744073709551615 }"},
        {{MazeError::TileNotFound{engine::Entity{12, 1}}}, "TileNotFound(12v1)"},
        {{MazeError::AssetCreationFailed{}}, "AssetCreationFailed"},
        {{MazeError::ConfigurationError{"no \"radius\""}},
         "ConfigurationError(\"no \\\"radius\\\"\")"},
        {{MazeError::Other{std::make_shared<std::runtime_error>("disk full")}}, "Other(disk full)"},
        {{MazeError::Other{std::make_shared<std::system_error>(
             std::make_error_code(std::errc::no_space_on_device), "saving the floor")}},
         "Other(saving the floor: " +
             std::make_error_code(std::errc::no_space_on_device).message() + ")"},
    };
    // The last row builds its text from the error code's own message, because that wording differs
    // between platforms. A mismatch doesn't stop the loop, so one run reports every wrong text.
    for (const auto& c : cases) {
        EXPECT_EQ(spirewalk::maze::to_string(c.error), c.text);
    }
}
