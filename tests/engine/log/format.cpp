// Formatted log calls.
#include "engine/log/format.hpp"

#include <string>

#include <gtest/gtest.h>

#include "engine/log/capture.hpp"
#include "engine/log/filter.hpp"

namespace {

namespace log = engine::log;
using log::Level;

TEST(LogFormat, FormatsArgumentsIntoTheMessage) {
    // Records go to this sink for as long as it is alive, so it has to exist before the first log
    // call. It also lets the debug and trace calls below through, which a filter at info would
    // drop.
    const log::CaptureSink capture;
    const int floor = 3;
    log::error("spirewalk::maze::systems::spawn", "Failed to generate maze for floor {}: {}", floor,
               std::string("GenerationFailed { radius: 6, seed: 42 }"));
    log::warn("t", "{} and {}", 1.5f, "text");
    // The width applies to the argument, not the line: 7 becomes two spaces and a 7, and the bar
    // marks where the field ends.
    log::info("t", "{:>3}|", 7);
    log::debug("t", "{}", std::string_view("view"));
    log::trace("t", "{}{}", 'a', 'b');
    EXPECT_TRUE(capture.contains(
        Level::Error, "spirewalk::maze::systems::spawn",
        "Failed to generate maze for floor 3: GenerationFailed { radius: 6, seed: 42 }"));
    EXPECT_TRUE(capture.contains(Level::Warn, "t", "1.5 and text"));
    EXPECT_TRUE(capture.contains(Level::Info, "t", "  7|"));
    EXPECT_TRUE(capture.contains(Level::Debug, "t", "view"));
    EXPECT_TRUE(capture.contains(Level::Trace, "t", "ab"));
}

TEST(LogFormat, PlainMessagesKeepTheirBraces) {
    const log::CaptureSink capture;
    // With no arguments after it the text is taken as it stands. Parsed as a format string, the
    // brace before "radius" would be an invalid field.
    log::warn("t", "GenerationFailed { radius: 6 }");
    // A string built at run time takes the same path as a literal, so a "{}" in it needs no
    // argument.
    const std::string runtime_text = "{} stays";
    log::info("t", runtime_text);
    EXPECT_TRUE(capture.contains(Level::Warn, "t", "GenerationFailed { radius: 6 }"));
    EXPECT_TRUE(capture.contains(Level::Info, "t", "{} stays"));
}

// Counts how often it is formatted.
struct Costly {
    // Points at a counter owned by the test, because format receives the value as const and the
    // count must outlive the temporary.
    int* formatted;
};

}  // namespace

template <>
struct fmt::formatter<Costly> : fmt::formatter<int> {
    // Counts first and prints the new count, so the text itself tells how many times formatting
    // ran: the first run prints 1. Parsing of the format spec is inherited from the int formatter.
    auto format(const Costly& costly, fmt::format_context& ctx) const {
        ++*costly.formatted;
        return fmt::formatter<int>::format(*costly.formatted, ctx);
    }
};

namespace {

TEST(LogFormat, FilteredRecordsAreNotFormatted) {
    int formatted = 0;
    // No capture is alive here and debug lies below the default info level, so the call has to
    // return before it touches its argument.
    log::debug("engine::render", "frame {}", Costly{&formatted});
    EXPECT_EQ(formatted, 0);
    const log::CaptureSink capture;
    // The same call with a capture alive is wanted by someone, so it is formatted, and exactly
    // once.
    log::debug("engine::render", "frame {}", Costly{&formatted});
    EXPECT_EQ(formatted, 1);
    EXPECT_TRUE(capture.contains(Level::Debug, "engine::render", "frame 1"));
}

}  // namespace
