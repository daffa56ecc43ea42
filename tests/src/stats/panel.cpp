// The statistics panel: its entities, the timer text format and how the five lines follow the
// values they show.
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include "src/stats/commands.hpp"
#include "src/stats/components.hpp"
#include "src/stats/format_duration.hpp"
#include "tests/src/stats/stats_app.hpp"

namespace {

using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::screens::gameplay::GameplayElement;
using spirewalk::stats::format_duration;
using namespace spirewalk::stats::components;
using stats_test::Score;
using stats_test::Screen;
using stats_test::StatsApp;

// One row: a number of seconds and the exact text expected for it.
struct DurationCase {
    float seconds;
    const char* text;
};

TEST(FormatDuration, DropsLeadingPartsWhileTheyAreZero) {
    // 90061 s is 86400 + 3600 + 60 + 1, so each part of that row shows 1. Its text ends in .000
    // because floats of that size are 1/128 s apart, and 90061.001f rounds to exactly 90061.
    const DurationCase cases[] = {
        {0.0f, "00.000"},
        {0.001f, "00.001"},
        {9.5f, "09.500"},
        {61.5f, "01:01.500"},
        {3599.999f, "59:59.999"},
        {3600.0f, "01:00:00.000"},
        {86400.0f, "1d 00:00:00.000"},
        {90061.001f, "1d 01:01:01.000"},
        // An hour with zero minutes still shows them.
        {3605.25f, "01:00:05.250"},
        {-3.0f, "00.000"},
        {std::numeric_limits<float>::quiet_NaN(), "00.000"},
        // Saturates at 2^64 - 1 ms.
        {std::numeric_limits<float>::infinity(), "213503982334d 14:25:51.615"},
    };
    for (const DurationCase& c : cases) {
        // A mismatch prints the seconds of its row, and the remaining rows still run.
        EXPECT_EQ(format_duration(c.seconds), c.text) << c.seconds;
    }
}

// The panel's lines from top to bottom.
std::vector<engine::Entity> lines(engine::World& world, engine::Entity root) {
    // Callers index the result by line number, so the order of the children matters. The vector is
    // the caller's own and outlives the entities it names.
    return world.children_of(root);
}

// Finds the panel by its name and collects every match, so a missing or a second panel is reported
// instead of being passed over.
engine::Entity panel_root(engine::World& world) {
    std::vector<engine::Entity> roots;
    for (auto [entity, name] : world.query<engine::Entity, engine::Name>()) {
        if (name.value == "Stats Root") {
            roots.push_back(entity);
        }
    }
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. After
    // a failure the caller goes on with the first match or a default entity.
    EXPECT_EQ(roots.size(), 1u);
    return roots.empty() ? engine::Entity{} : roots.front();
}

std::string text_of(engine::World& world, engine::Entity line) {
    const auto* text = world.get<engine::Text>(line);
    // A line without a text component shows up as a readable mismatch instead of a null
    // dereference.
    return text ? text->value : "<no text>";
}

// Runs the command on a bare world without an app or systems, so the texts are the ones it spawns:
// the timer lines have no value yet.
TEST(SpawnStats, BuildsTheRootWithFiveLinesInOrder) {
    engine::World world;
    spirewalk::stats::spawn_stats_command(world);

    const engine::Entity root = panel_root(world);
    EXPECT_TRUE(world.has<GameplayElement>(root));
    EXPECT_EQ(world.parent_of(root), std::nullopt);
    const auto* node = world.get<engine::Node>(root);
    ASSERT_NE(node, nullptr);
    // Starts from a default node and sets only what the panel changes, so the other fields are
    // expected at their defaults.
    engine::Node expected;
    expected.position_type = engine::PositionType::Absolute;
    expected.top = engine::px(10.0f);
    expected.right = engine::px(10.0f);
    expected.flex_direction = engine::FlexDirection::Column;
    expected.align_items = engine::AlignItems::End;
    expected.row_gap = engine::px(8.0f);
    EXPECT_EQ(*node, expected);
    EXPECT_TRUE(node->left.is_auto());
    EXPECT_TRUE(node->bottom.is_auto());

    const std::vector<engine::Entity> children = lines(world, root);
    // Must stop the test on failure: the loop reads texts[i] for every child, and the marker
    // checks below use indexes 0 to 4.
    ASSERT_EQ(children.size(), 5u);
    const char* texts[] = {"Floor: 1", "Highest Floor: 1", "Score: 0", "Floor Timer",
                           "Total Timer"};
    const engine::Color colour = engine::Color::srgb_u8(87, 82, 121);
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const auto* text = world.get<engine::Text>(children[i]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->value, texts[i]);
        EXPECT_FLOAT_EQ(text->font_size, 24.0f);
        EXPECT_FLOAT_EQ(text->color.red, colour.red);
        EXPECT_FLOAT_EQ(text->color.green, colour.green);
        EXPECT_FLOAT_EQ(text->color.blue, colour.blue);
        EXPECT_FLOAT_EQ(text->color.alpha, 1.0f);
        ASSERT_NE(world.get<engine::Name>(children[i]), nullptr);
        EXPECT_EQ(world.get<engine::Name>(children[i])->value, texts[i]);
        // Only the root carries the gameplay marker. The lines go away through their parent, as
        // the end of this test checks.
        EXPECT_FALSE(world.has<GameplayElement>(children[i]));
    }
    EXPECT_TRUE(world.has<FloorDisplay>(children[0]));
    EXPECT_TRUE(world.has<HighestFloorDisplay>(children[1]));
    EXPECT_TRUE(world.has<ScoreDisplay>(children[2]));
    EXPECT_TRUE(world.has<FloorTimerDisplay>(children[3]));
    EXPECT_TRUE(world.has<TotalTimerDisplay>(children[4]));

    // Despawning the root takes the lines with it.
    world.despawn_recursive(root);
    for (engine::Entity child : children) {
        EXPECT_FALSE(world.is_alive(child));
    }
}

// A gameplay app whose set-up spawns the panel on entering the game, as a run begins.
class Panel : public testing::Test {
  protected:
    // The first frame has a delta of 0, so n frames make (n - 1) * 0.25 s.
    Panel() : stats(0.25f) {
        // Registered before the first step, whose entry into gameplay spawns the panel. Until a
        // test has stepped once, texts() finds no root and reports a failure.
        stats.app.add_systems(engine::OnEnter(Screen::Gameplay),
                              spirewalk::stats::spawn_stats_command);
    }

    // Looks the root up again on each call, so it also works after a test has replaced the panel.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        engine::World& world = stats.app.world();
        for (engine::Entity line : lines(world, panel_root(world))) {
            out.push_back(text_of(world, line));
        }
        return out;
    }

    StatsApp stats;
};

TEST_F(Panel, TheFirstFramesReplaceTheInitialTexts) {
    stats.step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Floor: 1", "Highest Floor: 1", "Score: 0",
                                                 "Floor Timer: 00.000", "Total Timer: 00.000"}));
    stats.step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Floor: 1", "Highest Floor: 1", "Score: 0",
                                                 "Floor Timer: 00.250", "Total Timer: 00.250"}));
}

// The transition frame adds points for the 10 s before it and restarts the floor timer, while the
// total goes on to 10.25 s. The floor line stays at 1 because only the highest floor was written.
TEST_F(Panel, LinesFollowTheirValuesInTheSameFrame) {
    stats.step(41);  // 10 s
    stats.transition_to_highest(2);
    stats.step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Floor: 1", "Highest Floor: 2", "Score: 344",
                                                 "Floor Timer: 00.000", "Total Timer: 10.250"}));

    // The current-floor marker moves to floor 2.
    engine::World& world = stats.app.world();
    // The marker is taken from the old floor first: with two current floors the floor line would
    // keep its text.
    world.remove<CurrentFloor>(stats.floor_root);
    world.spawn(Floor{2}, CurrentFloor{});
    stats.step(246);  // another 61.5 s
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Floor: 2", "Highest Floor: 2", "Score: 344",
                                        "Floor Timer: 01:01.500", "Total Timer: 01:11.750"}));
}

TEST_F(Panel, HighestFloorLineChangesOnlyWithTheMark) {
    stats.step();
    // Changes the value without setting the change mark. Writing the same 7 through
    // transition_to_highest below then updates the line, so the mark decides and not the value.
    stats.app.world().resource_mut<stats_test::HighestFloor>().bypass_change_detection().number = 7;
    stats.step(3);
    EXPECT_EQ(texts()[1], "Highest Floor: 1");
    stats.transition_to_highest(7);
    stats.step();
    EXPECT_EQ(texts()[1], "Highest Floor: 7");
}

TEST_F(Panel, ANewRunShowsFloorOneUntilItsFirstTransition) {
    stats.step();
    stats.transition_to_highest(3);
    stats.step();
    ASSERT_EQ(texts()[1], "Highest Floor: 3");

    // End the run and start another: a fresh panel, the carried-over value not yet shown.
    stats.request(Screen::Title);
    stats.step();
    // The old panel has to go before gameplay is entered again, since that spawns another and
    // panel_root accepts exactly one.
    stats.app.world().despawn_recursive(panel_root(stats.app.world()));
    stats.request(Screen::Gameplay);
    stats.step(3);
    EXPECT_EQ(texts()[1], "Highest Floor: 1");
    // The transition in the first run added points, so this 0 comes from the reset at the start of
    // the new run.
    EXPECT_EQ(texts()[2], "Score: 0");

    // Writes the value the resource already holds; the mark alone brings it to the line.
    stats.transition_to_highest(3);
    stats.step();
    EXPECT_EQ(texts()[1], "Highest Floor: 3");
}

TEST_F(Panel, LinesStandStillWhilePaused) {
    stats.step(5);
    stats.request(Screen::Pause);
    stats.step();
    // Taken after the frame that enters the pause, so a text written up to then belongs to the
    // snapshot.
    const std::vector<std::string> paused = texts();
    stats.app.world().resource_mut<Score>().write().value = 99;
    // Eight frames are 2 s, which would show on both timer lines if they still ran, as would the
    // new score.
    stats.step(8);
    EXPECT_EQ(texts(), paused);
}

TEST_F(Panel, AMarkerOnTwoEntitiesOrNoCurrentFloorLeavesTheTextAlone) {
    stats.step();
    engine::World& world = stats.app.world();
    engine::Text stray;
    stray.value = "stray";
    // The stray entity has no parent, so texts() still returns the five lines of the panel.
    const engine::Entity extra = world.spawn(stray, ScoreDisplay{});
    world.resource_mut<Score>().write().value = 12;
    world.remove<CurrentFloor>(stats.floor_root);
    world.spawn(Floor{4});
    stats.step();
    EXPECT_EQ(texts()[2], "Score: 0");
    EXPECT_EQ(text_of(world, extra), "stray");
    EXPECT_EQ(texts()[0], "Floor: 1");

    world.despawn(extra);
    stats.step();
    // The score was written a frame earlier, while two markers existed. The line catches up once
    // it is the only one again.
    EXPECT_EQ(texts()[2], "Score: 12");
}

// Each line is written only when exactly one entity carries its marker, and the floor line
// only when exactly one floor is current; a line that cannot be written keeps its text while the
// others go on.
enum class Fault { TwoMarkers, NoMarker, NoCurrentFloor, TwoCurrentFloors };

struct LineFault {
    // Also becomes the suffix of the test name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::size_t line;  // 0 floor, 1 highest floor, 2 score, 3 floor timer, 4 total timer
    Fault fault;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineFault.
void PrintTo(const LineFault& c, std::ostream* out) {
    *out << c.name;
}

class PanelFault : public Panel, public testing::WithParamInterface<LineFault> {
  protected:
    // Gives the line's marker to a second entity, or takes it from the line.
    void break_marker(engine::Entity line, bool second) {
        engine::World& world = stats.app.world();
        engine::Text stray;
        stray.value = "stray";
        // Marker appears in no parameter and cannot be deduced, so each call below names it
        // explicitly.
        const auto apply = [&]<class Marker>() {
            if (second) {
                extra = world.spawn(stray, Marker{});
            } else {
                // The entity keeps its text and its parent, so the line can still be read at the
                // same index.
                world.remove<Marker>(line);
            }
        };
        // Turns the runtime index into a marker type; the cases must follow the order of the lines
        // in the panel.
        switch (GetParam().line) {
            case 0:
                apply.template operator()<FloorDisplay>();
                break;
            case 1:
                apply.template operator()<HighestFloorDisplay>();
                break;
            case 2:
                apply.template operator()<ScoreDisplay>();
                break;
            case 3:
                apply.template operator()<FloorTimerDisplay>();
                break;
            default:
                apply.template operator()<TotalTimerDisplay>();
                break;
        }
    }

    // Set only when a second marker was spawned.
    std::optional<engine::Entity> extra;
};

TEST_P(PanelFault, TheLineKeepsItsTextAndTheOthersGoOn) {
    const LineFault& c = GetParam();
    stats.step(2);
    engine::World& world = stats.app.world();
    const std::vector<std::string> before = texts();
    const engine::Entity line = lines(world, panel_root(world))[c.line];

    if (c.fault == Fault::TwoMarkers || c.fault == Fault::NoMarker) {
        break_marker(line, c.fault == Fault::TwoMarkers);
    }
    // New values for every line: floor 3 current, a climb to 5, time passing.
    if (c.fault != Fault::TwoCurrentFloors) {
        // Without the removal the first floor stays current next to floor 3, which is the
        // two-floors case. In the marker cases exactly one floor is current, so a line that stands
        // still does so because of its marker.
        world.remove<CurrentFloor>(stats.floor_root);
    }
    if (c.fault == Fault::NoCurrentFloor) {
        world.spawn(Floor{3});
    } else {
        world.spawn(Floor{3}, CurrentFloor{});
    }
    stats.transition_to_highest(5);
    // Three frames are needed: the first restarts the floor timer, the next two bring it to 0.5 s.
    // After two it would read 00.250 again, as in the earlier texts, and seem not to have moved.
    // The total goes from 0.25 s to 1 s.
    stats.step(3);

    const std::vector<std::string> after = texts();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == c.line) {
            EXPECT_EQ(after[i], before[i]);
        } else {
            EXPECT_NE(after[i], before[i]) << "line " << i;
        }
    }
    if (extra) {
        EXPECT_EQ(text_of(world, *extra), "stray");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PanelFault,
    testing::Values(LineFault{"floor_two_markers", 0, Fault::TwoMarkers},
                    LineFault{"floor_no_marker", 0, Fault::NoMarker},
                    LineFault{"floor_no_current_floor", 0, Fault::NoCurrentFloor},
                    LineFault{"floor_two_current_floors", 0, Fault::TwoCurrentFloors},
                    LineFault{"highest_two_markers", 1, Fault::TwoMarkers},
                    LineFault{"highest_no_marker", 1, Fault::NoMarker},
                    LineFault{"score_two_markers", 2, Fault::TwoMarkers},
                    LineFault{"score_no_marker", 2, Fault::NoMarker},
                    LineFault{"floor_timer_two_markers", 3, Fault::TwoMarkers},
                    LineFault{"floor_timer_no_marker", 3, Fault::NoMarker},
                    LineFault{"total_timer_two_markers", 4, Fault::TwoMarkers},
                    LineFault{"total_timer_no_marker", 4, Fault::NoMarker}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
