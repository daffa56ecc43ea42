// Greedy line breaking of a shaped paragraph list: breaks at spaces and newlines within a width.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::detail {

struct ShapedChar {
    float advance = 0.0f;  // includes the kerning towards the next character
    bool space = false;
    bool newline = false;
};

// Characters [begin, end) of one line, without its trailing spaces; `width` is their advance sum.
struct LineSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    float width = 0.0f;
};

// Splits at every newline and, when `wrap`, before a word that would end past `max_width`. A word
// wider than the limit keeps its own line; spaces at a wrap point are dropped.
void break_lines(std::span<const ShapedChar> chars, float max_width, bool wrap,
                 std::vector<LineSpan>& lines);

}  // namespace engine::detail
