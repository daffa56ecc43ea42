// Palette texts and the hexadecimal colour parser.
#include "src/theme/palette/rose_pine.hpp"

#include <optional>

namespace spirewalk::theme::palette::rose_pine {

namespace detail {

constexpr std::array<std::string_view, kPaletteSize> kTexts = {
    "#faf4ed", "#fffaf3", "#f2e9e1", "#9893a5", "#797593", "#575279", "#b4637a", "#ea9d34",
    "#d7827e", "#286983", "#56949f", "#907aa9", "#f4ede8", "#dfdad9", "#cecacd",
};

std::optional<int> digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// One channel from a two-character pair; anything unreadable is 0. A "+" in first place is a
// sign, so the value is the second character alone.
int channel(std::string_view pair) {
    if (pair.size() < 2) {
        return 0;
    }
    if (pair[0] == '+') {
        return digit(pair[1]).value_or(0);
    }
    const auto high = digit(pair[0]);
    const auto low = digit(pair[1]);
    if (!high || !low) {
        return 0;
    }
    return *high * 16 + *low;
}

}  // namespace detail

std::string_view text(PaletteColor member) {
    return detail::kTexts[static_cast<std::size_t>(member)];
}

engine::Color hex_color(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    // A short text (no caller passes one) reads its missing channels as 0.
    auto pair = [&](std::size_t index) {
        return index * 2 < text.size() ? text.substr(index * 2, 2) : std::string_view{};
    };
    return engine::Color::srgb_u8(detail::channel(pair(0)), detail::channel(pair(1)),
                                  detail::channel(pair(2)));
}

engine::Color color(PaletteColor member) {
    return hex_color(text(member));
}

}  // namespace spirewalk::theme::palette::rose_pine
