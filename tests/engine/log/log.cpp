// What reaches stderr: the line format and the level filter with its per-module overrides.
#include "engine/log/log.hpp"

#include <string>

#include <gtest/gtest.h>

#include "engine/log/capture.hpp"
#include "engine/log/filter.hpp"

namespace {

namespace log = engine::log;
using log::Level;

// Restores the process-wide filter, so that cases do not leak into each other.
class LogOutput : public testing::Test {
  protected:
    // Runs after each case even when an expectation failed, so a filter set in one case cannot
    // change the output of the next.
    void TearDown() override { log::set_filter(saved_); }

    // Returns exactly what one write put on stderr, including the newline, or an empty string when
    // the filter held the record back. The capture covers only this one call, and a second stderr
    // capture must not be started inside it.
    static std::string printed(Level level, std::string_view target, std::string_view message) {
        testing::internal::CaptureStderr();
        log::write(level, target, message);
        return testing::internal::GetCapturedStderr();
    }

  private:
    // Read when the fixture object is built, which is before the test body runs. The test
    // framework builds a new object for each case, so this is the filter as it was before that
    // case changed anything.
    log::Filter saved_ = log::filter();
};

TEST_F(LogOutput, ShowsLevelAndTargetBeforeTheText) {
    EXPECT_EQ(printed(Level::Warn, "spirewalk::player::systems::movement", "text"),
              "[warn spirewalk::player::systems::movement] text\n");
    EXPECT_EQ(printed(Level::Error, "spirewalk::maze::systems::spawn",
                      "Failed to generate maze for floor 3"),
              "[error spirewalk::maze::systems::spawn] Failed to generate maze for floor 3\n");
    // An empty target takes its separating space with it: the prefix is "[info]", not "[info ]".
    EXPECT_EQ(printed(Level::Info, "", "no target"), "[info] no target\n");
}

TEST_F(LogOutput, DefaultFilterPassesInfoAndAboveOnly) {
    // The cases below rest on this level, so a changed default shows up here first and explains
    // the failures after it.
    EXPECT_EQ(log::filter().level, Level::Info);
    EXPECT_EQ(printed(Level::Debug, "engine::assets", "noise"), "");
    EXPECT_EQ(printed(Level::Trace, "engine::assets", "noise"), "");
    EXPECT_EQ(printed(Level::Info, "engine::assets", "loaded"), "[info engine::assets] loaded\n");
    // The query has to agree with what write does: debug is refused and info is accepted for the
    // same target.
    EXPECT_FALSE(log::enabled(Level::Debug, "engine::assets"));
    EXPECT_TRUE(log::enabled(Level::Info, "engine::assets"));
}

// One question to the filter and its expected answer. The name also becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct FilterCase {
    const char* name;
    Level level;
    const char* target;
    bool allowed;

    // Prints the case by name in failure messages, where the test framework would otherwise show
    // the raw bytes of the struct.
    friend void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }
};

class FilterDirectives : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterDirectives, LongestMatchingModulePathDecides) {
    // The directives pull both ways from the info default: "engine" is quieter, "engine::assets"
    // inside it is louder again, and "spirewalk::maze" is the quietest. A wrong choice of
    // directive therefore changes the answer.
    const log::Filter filter{Level::Info,
                             {{"engine", Level::Warn},
                              {"engine::assets", Level::Debug},
                              {"spirewalk::maze", Level::Error}}};
    const FilterCase& c = GetParam();
    EXPECT_EQ(filter.allows(c.level, c.target), c.allowed);
    // The lowest level is taken over the default and the directives together: of info, warn, debug
    // and error it is debug, although only one module asks for it.
    EXPECT_EQ(filter.lowest(), Level::Debug);
}

// A directive matches a whole module path or a parent of it, not a mere text prefix. "engineering"
// is not under "engine", so the info default lets info through. "engine::assetsx" is not under
// "engine::assets" but is still under "engine", whose warn level rejects debug. For
// "engine::assets::loader" both directives match, and the longer one lets debug through.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterDirectives,
    testing::Values(FilterCase{"default_level", Level::Info, "spirewalk::player", true},
                    FilterCase{"default_below", Level::Debug, "spirewalk::player", false},
                    FilterCase{"module_itself", Level::Info, "engine", false},
                    FilterCase{"module_child", Level::Warn, "engine::render", true},
                    FilterCase{"longer_path_wins", Level::Debug, "engine::assets::loader", true},
                    FilterCase{"longer_path_wins_below", Level::Trace, "engine::assets", false},
                    FilterCase{"not_a_path_boundary", Level::Info, "engineering", true},
                    FilterCase{"not_a_name_boundary", Level::Debug, "engine::assetsx", false},
                    FilterCase{"quieter_module", Level::Warn, "spirewalk::maze::systems", false},
                    FilterCase{"quieter_module_error", Level::Error, "spirewalk::maze", true}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(LogOutput, SetFilterChangesWhatIsPrinted) {
    // The default goes up to warn while one module goes down to trace, so an override can let
    // through more than the default as well as less.
    log::set_filter(log::Filter{Level::Warn, {{"spirewalk::stats", Level::Trace}}});
    EXPECT_EQ(printed(Level::Info, "spirewalk::player", "hidden"), "");
    EXPECT_EQ(printed(Level::Trace, "spirewalk::stats::systems", "shown"),
              "[trace spirewalk::stats::systems] shown\n");
    EXPECT_EQ(log::filter().directives.size(), 1u);
}

TEST_F(LogOutput, FilterDoesNotHideRecordsFromCaptures) {
    const log::CaptureSink capture;
    // A living capture makes even trace enabled, since a caller that asks first would otherwise
    // skip a record the capture should get.
    EXPECT_TRUE(log::enabled(Level::Trace, "engine::ecs"));
    // The capture does not loosen the filter for stderr: the same record is kept but not printed.
    EXPECT_EQ(printed(Level::Debug, "engine::ecs", "scheduled"), "");
    EXPECT_TRUE(capture.contains(Level::Debug, "engine::ecs", "scheduled"));
}

TEST(LogLevel, Names) {
    EXPECT_EQ(log::to_string(Level::Trace), "trace");
    EXPECT_EQ(log::to_string(Level::Debug), "debug");
    EXPECT_EQ(log::to_string(Level::Info), "info");
    EXPECT_EQ(log::to_string(Level::Warn), "warn");
    EXPECT_EQ(log::to_string(Level::Error), "error");
}

}  // namespace
