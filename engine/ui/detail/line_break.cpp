// Word-boundary wrapping over advances only, so measuring never needs glyph bitmaps.
#include "engine/ui/detail/line_break.hpp"

namespace engine::detail {
namespace {
// Re-wrapping a text at exactly its own measured width must not move a word to the next line.
constexpr float kWidthTolerance = 0.01f;
}  // namespace

void break_lines(std::span<const ShapedChar> chars, float max_width, bool wrap,
                 std::vector<LineSpan>& lines) {
    lines.clear();
    const auto count = std::uint32_t(chars.size());
    std::uint32_t i = 0;
    LineSpan line{0, 0, 0.0f};
    bool line_has_word = false;
    while (i <= count) {
        if (i == count || chars[i].newline) {
            lines.push_back(line);
            ++i;
            line = {i, i, 0.0f};
            line_has_word = false;
            continue;
        }
        // A run of spaces followed by a word (either may be empty).
        float spaces = 0.0f;
        std::uint32_t word_begin = i;
        while (word_begin < count && chars[word_begin].space) {
            spaces += chars[word_begin].advance;
            ++word_begin;
        }
        float word = 0.0f;
        std::uint32_t word_end = word_begin;
        while (word_end < count && !chars[word_end].space && !chars[word_end].newline) {
            word += chars[word_end].advance;
            ++word_end;
        }
        if (word_end == word_begin) {
            // Trailing spaces before a newline or the end: not part of the line's width.
            i = word_end;
            continue;
        }
        if (wrap && line_has_word && line.width + spaces + word > max_width + kWidthTolerance) {
            lines.push_back(line);
            line = {word_begin, word_end, word};
        } else {
            line.end = word_end;
            line.width += spaces + word;
        }
        line_has_word = true;
        i = word_end;
    }
}

}  // namespace engine::detail
