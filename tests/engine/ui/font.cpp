// Text layout with the embedded default font: metrics, wrapping, justification, the cache.
#include "engine/ui/font.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Lays out short texts with the default font and checks line counts, sizes and glyph positions.
// Expected widths are mostly measured from the same font instead of being written as numbers, so
// the tests rest on relations between results. Layout and measurement must agree on height, and
// CachedTextLayout must return its stored layout until the text or the width changes.
class FontTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so a test does not see glyphs or layouts left
    // by another.
    Font font = Font::load_default();

    float width(const std::string& s, float size = 24.0f) { return font.measure({s, size}).x; }
};

TEST_F(FontTest, LineHeightComesFromTheFaceMetrics) {
    for (float size : {24.0f, 40.0f, 60.0f}) {
        const LineMetrics m = font.line_metrics(size);
        // The bounds are loose ratios of the font size; at size 24 the ascent must exceed 16.8 and
        // the line height must stay below 33.6.
        EXPECT_GT(m.ascent, 0.7f * size) << size;
        EXPECT_GT(m.descent, 0.1f * size) << size;
        EXPECT_GE(m.line_height, m.ascent + m.descent - 1.0f) << size;
        EXPECT_LT(m.line_height, 1.4f * size) << size;
        const TextLayout one = font.layout({"Score: 0", size});
        EXPECT_EQ(one.line_count, 1u);
        EXPECT_FLOAT_EQ(one.size.y, m.line_height);
    }
    // Doubling the size should about double the width; the factor 1.9 leaves room for widths that
    // do not scale exactly.
    EXPECT_GT(width("Score: 0", 48.0f), 1.9f * width("Score: 0", 24.0f));
}

TEST_F(FontTest, WrapsOnlyAtSpacesWithinTheWidth) {
    // Measured first so that the table can test the limit itself: this width fits on one line, and
    // one less forces a break.
    const float whole = width("tower climbs");
    struct Case {
        const char* name;
        std::string text;
        float max_width;
        LineBreak linebreak;
        std::uint32_t lines;
    };
    // A word wider than the limit is not split, and a blank line between two newlines counts as a
    // line, which makes four in the newline case.
    const Case cases[] = {
        {"fits exactly", "tower climbs", whole, LineBreak::WordBoundary, 1},
        {"one pixel short", "tower climbs", whole - 1.0f, LineBreak::WordBoundary, 2},
        {"no wrap ignores the width", "tower climbs", 10.0f, LineBreak::NoWrap, 1},
        {"a long word keeps its line", "unbreakable", 10.0f, LineBreak::WordBoundary, 1},
        {"every word alone", "a b c", 1.0f, LineBreak::WordBoundary, 3},
        {"newlines always break", "one\ntwo\n\nfour", 1000.0f, LineBreak::NoWrap, 4},
        {"unlimited width", "a fairly long line of words", INFINITY, LineBreak::WordBoundary, 1},
    };
    for (const Case& c : cases) {
        const TextLayout t = font.layout(
            {c.text, 24.0f, Color::white(), JustifyText::Left, c.linebreak}, c.max_width);
        EXPECT_EQ(t.line_count, c.lines) << c.name;
        EXPECT_FLOAT_EQ(
            font.measure({c.text, 24.0f, Color::white(), JustifyText::Left, c.linebreak},
                         c.max_width)
                .y,
            t.size.y)
            << c.name;
    }
    // The wrapped line's width drops the space at the break.
    const TextLayout two = font.layout({"tower climbs", 24.0f}, whole - 1.0f);
    // After the break the lines are "tower" and "climbs", and the wider one alone sets the width.
    EXPECT_FLOAT_EQ(two.size.x, std::max(width("tower"), width("climbs")));
}

TEST_F(FontTest, GlyphsSitOnTheirLinesAndSkipSpaces) {
    const TextLayout t = font.layout({"ab c\nd", 24.0f});
    // Six characters, less the space and the newline, leave glyphs for a, b, c and d in that
    // order.
    ASSERT_EQ(t.glyphs.size(), 4u);
    const float line = font.line_metrics(24.0f).line_height;
    EXPECT_LT(t.glyphs[0].position.x, t.glyphs[1].position.x);
    // y grows downwards, so this is the bottom edge of c, which must stay within the first line.
    EXPECT_LT(t.glyphs[2].position.y + t.glyphs[2].size.y, line + 1.0f);
    EXPECT_GT(t.glyphs[3].position.y, line * 0.9f) << "d is on the second line";
    for (const GlyphQuad& g : t.glyphs) {
        // The atlas region has the same size as the quad, so a glyph is drawn without scaling.
        EXPECT_EQ(g.atlas_max - g.atlas_min, g.size);
        EXPECT_GE(g.position.y, 0.0f);
    }
    const GlyphAtlasView atlas = font.atlas();
    EXPECT_GT(atlas.size.x, 0);
    // The atlas holds one element per pixel, with no padding between rows.
    EXPECT_EQ(atlas.pixels.size(), std::size_t(atlas.size.x) * std::size_t(atlas.size.y));
}

TEST_F(FontTest, CentredLinesShareOneCentre) {
    const Text text{"wide first line\nshort", 24.0f, Color::white(), JustifyText::Center};
    const TextLayout t = font.layout(text);
    ASSERT_EQ(t.line_count, 2u);
    const float line = t.line_height;
    // The minimums start very high and the maximums very low, so the first glyph on a line
    // replaces both.
    float first_min = 1e9f, first_max = -1e9f, second_min = 1e9f, second_max = -1e9f;
    for (const GlyphQuad& g : t.glyphs) {
        // A glyph whose top lies above the first line height belongs to the first line, any other
        // to the second.
        float& lo = g.position.y < line ? first_min : second_min;
        float& hi = g.position.y < line ? first_max : second_max;
        lo = std::min(lo, g.position.x);
        hi = std::max(hi, g.position.x + g.size.x);
    }
    EXPECT_NEAR((first_min + first_max) * 0.5f, (second_min + second_max) * 0.5f, 2.0f);
    // The shorter line must be visibly indented; two lines that both began at the left edge would
    // fail here.
    EXPECT_GT(second_min, 10.0f);

    // Within a wider box, the centre is the box's.
    const TextLayout boxed =
        font.layout({"short", 24.0f, Color::white(), JustifyText::Center}, 500.0f);
    // Half of the space left over in the 500 wide box lies before the text.
    EXPECT_NEAR(boxed.glyphs.front().position.x, (500.0f - width("short")) * 0.5f, 3.0f);
}

TEST_F(FontTest, EmptyAndUnusualTextStaySafe) {
    // Empty text has no height either, not the height of one blank line.
    EXPECT_EQ(font.measure({"", 24.0f}), glm::vec2(0.0f));
    EXPECT_TRUE(font.layout({"", 24.0f}).glyphs.empty());
    // Truncated and invalid UTF-8 shapes as replacement characters instead of reading past.
    const TextLayout broken = font.layout({std::string("a\xC3"), 24.0f});
    EXPECT_EQ(broken.line_count, 1u);
    const TextLayout accented = font.layout({"\xC3\xA9t\xC3\xA9", 24.0f});
    // Five bytes give three glyphs, because each accented letter takes two bytes in UTF-8.
    EXPECT_EQ(accented.glyphs.size(), 3u);
}

TEST_F(FontTest, CachedLayoutFollowsTextAndWidthChanges) {
    CachedTextLayout cache;
    Text text{"Floor: 1", 24.0f};
    // get() returns a reference into the cache, so the size is copied before the text changes and
    // the address serves to recognise the stored layout.
    const TextLayout& first = cache.get(font, text, 500.0f);
    const glm::vec2 size = first.size;
    text.color = Color::black();
    EXPECT_EQ(&cache.get(font, text, 500.0f), &first);
    EXPECT_EQ(cache.get(font, text, 500.0f).size, size) << "colour does not re-layout";
    text.value = "Floor: 12";
    EXPECT_GT(cache.get(font, text, 500.0f).size.x, size.x);
    // A width of 20 is too narrow for both words, so the same text is laid out again and breaks at
    // the space.
    EXPECT_EQ(cache.get(font, text, 20.0f).line_count, 2u);

    // Measuring at another width leaves the layout in place.
    const TextLayout& laid = cache.get(font, text, 500.0f);
    // The measurement reports two lines for the narrow width, while the stored layout for 500 must
    // still have one.
    EXPECT_EQ(cache.measure(font, text, 20.0f).y, 2.0f * laid.line_height);
    EXPECT_EQ(&cache.get(font, text, 500.0f), &laid);
    EXPECT_EQ(cache.get(font, text, 500.0f).line_count, 1u);
}

}  // namespace
}  // namespace engine
