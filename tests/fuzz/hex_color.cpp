// Fuzzes the palette's colour parser: any text gives an opaque colour with channels in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/theme/palette/rose_pine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Color colour = spirewalk::theme::palette::rose_pine::hex_color(text);
    for (const float channel : {colour.red, colour.green, colour.blue}) {
        if (!(channel >= 0.0f && channel <= 1.0f)) {
            std::abort();
        }
    }
    if (colour.alpha != 1.0f) {
        std::abort();
    }
    return 0;
}
