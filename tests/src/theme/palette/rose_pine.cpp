// The palette: its fifteen texts in order and the parser's reading of well-formed and odd
// texts.
#include "src/theme/palette/rose_pine.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace spirewalk::theme::palette::rose_pine;

namespace {

// Checks a colour against byte values from 0 to 255. Each expected channel is the byte divided by
// 255, compared within gtest's few-ULP float tolerance, while alpha must be exactly 1. Its
// failures are reported at these lines, so callers in a loop need a trace to show which text was
// at fault.
void expect_bytes(const engine::Color& color, int red, int green, int blue) {
    EXPECT_FLOAT_EQ(color.red, static_cast<float>(red) / 255.0f);
    EXPECT_FLOAT_EQ(color.green, static_cast<float>(green) / 255.0f);
    EXPECT_FLOAT_EQ(color.blue, static_cast<float>(blue) / 255.0f);
    EXPECT_EQ(color.alpha, 1.0f);
}

}  // namespace

TEST(HexColor, ReadsPairsAsChannelsAndOddPairsAsZeroForTheirChannelOnly) {
    // The text goes in as written, and the three numbers are the bytes its channels should come
    // back as.
    struct Case {
        std::string text;
        int red;
        int green;
        int blue;
    };
    // One leading number sign is dropped, then characters are taken two at a time. "#4e d0 " is
    // cut into "4e", " d" and "0 ", so only red is a valid pair and the result is 78, 0, 0. A bad
    // pair never shifts the pairs after it.
    const std::vector<Case> cases = {
        {"#faf4ed", 250, 244, 237},
        {"faf4ed", 250, 244, 237},
        {"#FAF4ED", 250, 244, 237},
        {"#FaF4eD", 250, 244, 237},
        {"#575279", 87, 82, 121},
        {"#000000", 0, 0, 0},
        {"#ffffff", 255, 255, 255},
        // Letters beyond f, a minus sign, a plus sign in second place: that channel is 0.
        {"#gg4ed0", 0, 78, 208},
        {"#4eggd0", 78, 0, 208},
        {"#4e d0 ", 78, 0, 0},
        {"#-54ed0", 0, 78, 208},
        {"#f+4ed0", 0, 78, 208},
        {"#4ed0zz", 78, 208, 0},
        // A leading plus is a sign: the pair is its one digit.
        {"#+f4ed0", 15, 78, 208},
        {"#+94ed0", 9, 78, 208},
        {"#++4ed0", 0, 78, 208},
        {"#+g4ed0", 0, 78, 208},
        // Only one number sign is skipped; the second opens the red pair.
        {"##faf4ed", 0, 175, 78},
        // Whatever follows the six digits is ignored.
        {"#faf4ed0", 250, 244, 237},
        {"#faf4edzz#", 250, 244, 237},
        {"#faf4ed, with a note", 250, 244, 237},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_bytes(hex_color(c.text), c.red, c.green, c.blue);
    }
}

// Here the whole colour is compared with EXPECT_EQ instead of the tolerant helper. The first text
// has red "fa", which is 15 * 16 + 10 = 250, and 250 / 255 gives 0.98039216.
TEST(HexColor, WorkedExamplesGiveTheExactFloats) {
    const engine::Color background = hex_color("#faf4ed");
    EXPECT_EQ(background, engine::Color::srgba(0.98039216f, 0.95686275f, 0.92941177f, 1.0f));
    const engine::Color text_colour = hex_color("#575279");
    EXPECT_EQ(text_colour, engine::Color::srgba(0.34117648f, 0.32156864f, 0.4745098f, 1.0f));
}

// A channel whose pair is missing or incomplete is 0, and the channels before it keep their
// values. In "#faf4e" the lone "e" counts as 0 for blue, not as 14.
TEST(HexColor, ShortTextsDoNotReadPastTheirEnd) {
    expect_bytes(hex_color(""), 0, 0, 0);
    expect_bytes(hex_color("#"), 0, 0, 0);
    expect_bytes(hex_color("#fa"), 250, 0, 0);
    expect_bytes(hex_color("#faf4e"), 250, 244, 0);
}

TEST(Palette, FifteenMembersInIndexOrderWithTheirColours) {
    struct Entry {
        const char* text;
        int red;
        int green;
        int blue;
    };
    // The row order matters: row i is checked against the palette member whose value is i.
    const Entry expected[] = {
        {"#faf4ed", 250, 244, 237}, {"#fffaf3", 255, 250, 243}, {"#f2e9e1", 242, 233, 225},
        {"#9893a5", 152, 147, 165}, {"#797593", 121, 117, 147}, {"#575279", 87, 82, 121},
        {"#b4637a", 180, 99, 122},  {"#ea9d34", 234, 157, 52},  {"#d7827e", 215, 130, 126},
        {"#286983", 40, 105, 131},  {"#56949f", 86, 148, 159},  {"#907aa9", 144, 122, 169},
        {"#f4ede8", 244, 237, 232}, {"#dfdad9", 223, 218, 217}, {"#cecacd", 206, 202, 205},
    };
    // This has to be an ASSERT, since the loop below uses the palette's size to index the expected
    // rows and would run past them if the palette were longer.
    ASSERT_EQ(kAllPaletteColors.size(), std::size(expected));
    for (std::size_t i = 0; i < kAllPaletteColors.size(); ++i) {
        const PaletteColor member = kAllPaletteColors[i];
        SCOPED_TRACE(expected[i].text);
        // The enum's own value must equal its position in the list, so a member can serve directly
        // as an index.
        EXPECT_EQ(static_cast<std::size_t>(member), i);
        EXPECT_EQ(text(member), expected[i].text);
        expect_bytes(color(member), expected[i].red, expected[i].green, expected[i].blue);
    }
    EXPECT_EQ(sizeof(PaletteColor), 1u);
}
