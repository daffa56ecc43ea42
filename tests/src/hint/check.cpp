// The hint check: showing the hints after 3 s without movement, the interaction hint on the
// tiles where E acts, hiding both on movement, and standing still while paused.
#include "src/hint/systems/check.hpp"

#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"

#include "src/floor/components.hpp"
#include "tests/src/hint/hint_app.hpp"

namespace {

using hint_test::Hint;
using hint_test::HintApp;
using hint_test::kElsewhere;
using hint_test::kEnd;
using hint_test::kStart;
using hint_test::Screen;

// The player stands on the end tile of floor 1, where both hints apply, so the timer alone decides
// when they appear.
TEST(CheckPlayerHints, BothStayHiddenUntilTheTimerFinishes) {
    HintApp hints(1, kEnd);
    // The first frame has no duration, so six frames add up to 5 × 0.5 = 2.5 s, and the seventh
    // brings the timer to exactly 3 s.
    hints.step(6);  // 2.5 s
    EXPECT_TRUE(hints.hides(Hint::MovementHint));
    EXPECT_TRUE(hints.hides(Hint::InteractionHint));
    EXPECT_FALSE(hints.idle().timer.finished());

    hints.step();
    EXPECT_TRUE(hints.shows(Hint::MovementHint));
    EXPECT_TRUE(hints.shows(Hint::InteractionHint));
    EXPECT_TRUE(hints.idle().movement_hint_visible);
    EXPECT_TRUE(hints.idle().interaction_hint_visible);
    EXPECT_EQ(hints.idle().timer.elapsed(), engine::Duration::from_secs(3));

    hints.step(10);
    EXPECT_TRUE(hints.shows(Hint::MovementHint));
    // Ten more frames are another 5 s, yet the timer stays at its end and the hints stay shown.
    EXPECT_EQ(hints.idle().timer.elapsed(), engine::Duration::from_secs(3)) << "held once done";
}

// A floor number and a tile, with whether the interaction hint is expected there once the timer is
// done. The label serves failure messages only.
struct TileCase {
    const char* label;
    std::uint8_t floor;
    hint_test::HexCoord tile;
    bool interaction;

    friend void PrintTo(const TileCase& c, std::ostream* out) { *out << c.label; }
};

class InteractionTiles : public testing::TestWithParam<TileCase> {};

TEST_P(InteractionTiles, ShowTheInteractionHintBesideTheMovementHint) {
    const TileCase& c = GetParam();
    HintApp hints(c.floor, c.tile);
    hints.step(7);
    EXPECT_TRUE(hints.shows(Hint::MovementHint));
    // Both directions are checked because shows and hides are not opposites: when there is not
    // exactly one hint of the kind, the helper reports Inherited and both are false.
    EXPECT_EQ(hints.shows(Hint::InteractionHint), c.interaction);
    EXPECT_EQ(hints.hides(Hint::InteractionHint), !c.interaction);
    EXPECT_EQ(hints.idle().interaction_hint_visible, c.interaction);
}

// The start tile counts from floor 2 upwards but not on floor 1, while the end tile counts on
// every floor listed. The last case, (3, 0), shares only its first coordinate with the end tile
// (3, -1). Tests are named by index because the labels contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Tiles, InteractionTiles,
    testing::Values(TileCase{"start of floor 1", 1, kStart, false},
                    TileCase{"end of floor 1", 1, kEnd, true},
                    TileCase{"start of floor 2", 2, kStart, true},
                    TileCase{"end of floor 5", 5, kEnd, true},
                    TileCase{"other tile of floor 1", 1, kElsewhere, false},
                    TileCase{"other tile of floor 2", 2, kElsewhere, false},
                    // Both coordinates count.
                    TileCase{"same q as the end", 1, {kEnd.x, kEnd.y + 1}, false}),
    [](const testing::TestParamInfo<TileCase>& info) { return std::to_string(info.index); });

TEST(CheckPlayerHints, MovingJustBeforeTheTimeRestartsTheCount) {
    HintApp hints;
    hints.step(6);  // 2.5 s
    // Only the target is set and the player's position stays the same, so having a target is by
    // itself enough to count as movement.
    hints.walk_to(kElsewhere);
    hints.step();
    EXPECT_EQ(hints.idle().timer.elapsed(), engine::Duration::ZERO);
    hints.arrive();
    // From zero, five frames reach 2.5 s and the sixth reaches 3 s. Had the earlier 2.5 s been
    // kept, the hint would show within the first five and the helper would return false.
    EXPECT_TRUE(hints.movement_hint_appears_after_three_seconds());
}

TEST(CheckPlayerHints, MovementHidesBothAndClearsTheFlags) {
    HintApp hints(1, kEnd);
    hints.step(7);
    ASSERT_TRUE(hints.shows(Hint::InteractionHint));

    hints.walk_to(kElsewhere);
    // One frame is enough to undo both hints, even though the timer had already finished.
    hints.step();
    EXPECT_TRUE(hints.hides(Hint::MovementHint));
    EXPECT_TRUE(hints.hides(Hint::InteractionHint));
    EXPECT_FALSE(hints.idle().movement_hint_visible);
    EXPECT_FALSE(hints.idle().interaction_hint_visible);
}

TEST(CheckPlayerHints, AMovingFloorCountsAsMovementUntilItArrives) {
    HintApp hints(1, kEnd);
    hints.step(7);
    engine::World& world = hints.app.world();
    // The ascent: floors move while the player stands.
    const engine::Entity upper = world.spawn(spirewalk::floor::components::Floor{2},
                                             spirewalk::floor::components::FloorYTarget{-200.0f});
    // Ten frames last 5 s, longer than the timer. It still reads zero afterwards because the
    // moving floor resets it in each frame.
    hints.step(10);
    EXPECT_TRUE(hints.hides(Hint::MovementHint));
    EXPECT_TRUE(hints.hides(Hint::InteractionHint));
    EXPECT_EQ(hints.idle().timer.elapsed(), engine::Duration::ZERO);

    // Losing the target is what arrival looks like to the check; from here the count starts
    // afresh.
    world.remove<spirewalk::floor::components::FloorYTarget>(upper);
    EXPECT_TRUE(hints.movement_hint_appears_after_three_seconds());
}

TEST(CheckPlayerHints, LeavingTheInteractionTileHidesOnlyThatHint) {
    HintApp hints(1, kEnd);
    hints.step(7);
    // Replaces the position without setting a target, so the player changes tile without counting
    // as moving and the timer stays finished. The interaction hint must therefore follow the tile
    // even after the hints have appeared.
    hints.app.world().insert(hints.player, hint_test::CurrentPosition{kElsewhere});
    hints.step();
    EXPECT_TRUE(hints.shows(Hint::MovementHint));
    EXPECT_TRUE(hints.hides(Hint::InteractionHint));
    EXPECT_FALSE(hints.idle().interaction_hint_visible);
}

TEST(CheckPlayerHints, PausingKeepsTheTimerAndTheShownHints) {
    HintApp hints(1, kEnd);
    // Three counted frames of 0.5 s after the first one, which has no duration.
    hints.step(4);  // 1.5 s
    hints.app.world().resource_mut<engine::NextState<Screen>>().write().set(Screen::Pause);
    // These 20 frames would be 10 s of play, more than enough to finish the timer if it ran during
    // the pause.
    hints.step(20);
    EXPECT_EQ(hints.idle().timer.elapsed(), engine::Duration::from_millis(1500));

    hints.app.world().resource_mut<engine::NextState<Screen>>().write().set(Screen::Gameplay);
    // The count resumes from 1.5 s: two frames reach 2.5 s, still hidden, and the third reaches 3
    // s.
    hints.step(2);
    EXPECT_TRUE(hints.hides(Hint::MovementHint));
    hints.step();
    EXPECT_TRUE(hints.shows(Hint::MovementHint));

    hints.app.world().resource_mut<engine::NextState<Screen>>().write().set(Screen::Pause);
    // Movement would normally hide the hints in the next frame. The pause is requested before that
    // frame, so the check no longer gets to see the target.
    hints.walk_to(kElsewhere);
    hints.step(5);
    EXPECT_TRUE(hints.shows(Hint::MovementHint)) << "the check does not run while paused";
}

TEST(CheckPlayerHints, DoesNothingWithoutExactlyOneTimerFloorAndPlayer) {
    // The lambdas capture nothing and so convert to plain function pointers. Each one breaks a
    // single requirement of an otherwise complete app.
    struct Breakage {
        const char* label;
        void (*apply)(HintApp&);
    };
    const Breakage breakages[] = {
        {"second timer", [](HintApp& h) { h.app.world().spawn(hint_test::IdleTimer{}); }},
        {"no timer",
         [](HintApp& h) {
             engine::World& world = h.app.world();
             world.despawn(
                 *world.query<engine::Entity, engine::With<hint_test::IdleTimer>>().single());
         }},
        {"second current floor",
         [](HintApp& h) {
             h.app.world().spawn(spirewalk::floor::components::Floor{2},
                                 spirewalk::floor::components::CurrentFloor{},
                                 spirewalk::maze::components::MazeConfig(kStart, kEnd, 1u, {}, 5u));
         }},
        {"no current floor",
         [](HintApp& h) {
             h.app.world().remove<spirewalk::floor::components::CurrentFloor>(h.floor_root);
         }},
        {"second player",
         [](HintApp& h) { h.app.world().spawn(spirewalk::player::components::Player{}); }},
        {"no player", [](HintApp& h) { h.app.world().despawn(h.player); }},
    };
    for (const Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.label);
        // A fresh app for every case keeps the breakages from adding up.
        HintApp hints(1, kEnd);
        // The hints and the timer are spawned on entering the gameplay state, so one frame has to
        // run before there is a timer to remove or duplicate.
        hints.step();
        breakage.apply(hints);
        // Ten frames are well past the 3 s after which an intact app would show both hints on this
        // tile.
        hints.step(10);
        EXPECT_TRUE(hints.hides(Hint::MovementHint));
        EXPECT_TRUE(hints.hides(Hint::InteractionHint));
    }
}

TEST(SetHintVisibility, WritesAndMarksOnlyTheGivenKind) {
    HintApp hints;
    // Spawns the hints, which start out hidden.
    hints.step();
    engine::World& world = hints.app.world();

    // A watcher that lists the entities whose visibility changed since its last run.
    std::vector<engine::Entity> changed;
    // Change detection is relative to the last run of this very system, so the same watcher object
    // must be used throughout.
    auto watcher = engine::make_system(
        [&changed](engine::Query<engine::Entity, engine::Changed<engine::Visibility>> query) {
            // Each run reports afresh; without this, entities from the first run would still be
            // listed after the second.
            changed.clear();
            for (engine::Entity e : query) {
                changed.push_back(e);
            }
        });
    // The first run uses up the changes left by spawning. Otherwise both hints would be reported
    // as changed below, whatever the setter does.
    watcher->run(world);

    auto setter = engine::make_system([](spirewalk::hint::systems::check::HintQuery query) {
        spirewalk::hint::systems::check::set_hint_visibility(query, Hint::InteractionHint, true);
    });
    setter->run(world);
    watcher->run(world);

    // One entry means the movement hint was not written at all. A write that kept its value could
    // still mark it as changed, which checking the visibility alone would not reveal.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(*world.get<Hint>(changed.front()), Hint::InteractionHint);
    EXPECT_TRUE(hints.shows(Hint::InteractionHint));
    EXPECT_TRUE(hints.hides(Hint::MovementHint));
}

}  // namespace
