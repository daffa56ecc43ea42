// The game's fixed palette of fifteen colours (Rosé Pine Dawn) and the parser that turns a
// palette text into a colour.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/render/color.hpp"

namespace spirewalk::theme::palette::rose_pine {

// The index is the member's identity and order; maps keyed by member rely on it.
enum class PaletteColor : std::uint8_t {
    Base = 0,
    Surface = 1,
    Overlay = 2,
    Muted = 3,
    Subtle = 4,
    Text = 5,
    Love = 6,
    Gold = 7,
    Rose = 8,
    Pine = 9,
    Foam = 10,
    Iris = 11,
    HighlightLow = 12,
    HighlightMed = 13,
    HighlightHigh = 14,
};

inline constexpr std::size_t kPaletteSize = 15;

// Every member in index order.
inline constexpr std::array<PaletteColor, kPaletteSize> kAllPaletteColors = {
    PaletteColor::Base,         PaletteColor::Surface,      PaletteColor::Overlay,
    PaletteColor::Muted,        PaletteColor::Subtle,       PaletteColor::Text,
    PaletteColor::Love,         PaletteColor::Gold,         PaletteColor::Rose,
    PaletteColor::Pine,         PaletteColor::Foam,         PaletteColor::Iris,
    PaletteColor::HighlightLow, PaletteColor::HighlightMed, PaletteColor::HighlightHigh,
};

// The member's text: "#" and six lower-case hexadecimal digits.
std::string_view text(PaletteColor member);

// Parses "#rrggbb" (the "#" is optional) into an opaque sRGB colour. A pair that is not a
// base-16 number reads as 0 for its channel alone; a leading "+" is a sign. Characters after
// the sixth digit are ignored.
engine::Color hex_color(std::string_view text);

// hex_color of the member's text; parsed on every call.
engine::Color color(PaletteColor member);

}  // namespace spirewalk::theme::palette::rose_pine
