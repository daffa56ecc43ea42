// The floor-change key: which tile and floor send which request, once per press.
#include "src/player/systems/vertical_transition.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/capture.hpp"

#include "tests/src/player/player_world.hpp"

using namespace test_support::player;
using engine::KeyCode;
using spirewalk::floor::events::TransitionFloor;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementTarget;

namespace {

// Drives the floor-change key through a headless app and reads what came out of it. The fixture
// adds the player's systems, spawns one current floor and one player, and simulates presses of E.
// Requests sent by the systems gather in the ReceivedTransitions resource, which the tests drain
// after each phase so that a later check sees new requests alone. The failure path is observed
// through captured log warnings instead, matched by this target and the message below.
constexpr const char* kTransitionTarget = "spirewalk::player::systems::vertical_transition";
constexpr const char* kTransitionWarning =
    "Failed to get maze configuration for current floor - cannot ascend/descend player.";

const HexCoord kStart{-1, 2};
const HexCoord kEnd{3, -1};

class FloorKey : public ::testing::Test {
  protected:
    void SetUp() override { add_player_chain(app); }

    // Must run before a test uses the floor member, which is assigned here. The player's entity is
    // returned for tests that move it.
    engine::Entity setup(std::uint8_t floor_number, HexCoord player_at) {
        floor = spawn_current_floor(app.world(), floor_config(kStart, kEnd),
                                    gridloom::maze::Maze::filled(4), floor_number);
        return spawn_player(app.world(), player_at);
    }

    // One frame with E going down in it (and staying held afterwards).
    void press_e() {
        test_support::keys(app).press(KeyCode::E);
        test_support::step(app);
        // Drops the just-pressed mark but leaves E down, so later frames see a held key. A test
        // that wants a second press has to release E first.
        test_support::keys(app).clear_just();
    }

    // Copies the gathered requests and then empties the resource through the reference, so two
    // calls in a row never return the same request twice.
    std::vector<TransitionFloor> take_received() {
        auto& received = app.world().resource<ReceivedTransitions>().events;
        std::vector<TransitionFloor> out = received;
        received.clear();
        return out;
    }

    engine::App app;
    engine::Entity floor;
};

struct KeyCase {
    const char* name;
    std::uint8_t floor;
    HexCoord at;
    // Requests expected from a single press, in order; empty means that the press must send
    // nothing.
    std::vector<TransitionFloor> sent;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// FloorKey already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class FloorKeyTable : public FloorKey, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(FloorKeyTable, SendsForTheTileAndFloor) {
    const KeyCase& c = GetParam();
    setup(c.floor, c.at);
    press_e();
    EXPECT_EQ(take_received(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, FloorKeyTable,
    ::testing::Values(KeyCase{"end_of_floor_1", 1, kEnd, {TransitionFloor::Ascend}},
                      KeyCase{"start_of_floor_1", 1, kStart, {}},
                      KeyCase{"start_of_floor_2", 2, kStart, {TransitionFloor::Descend}},
                      KeyCase{"end_of_floor_2", 2, kEnd, {TransitionFloor::Ascend}},
                      KeyCase{"other_tile_of_floor_2", 2, {0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloorKey, HeldESendsOnceInTheFrameOfThePress) {
    setup(1, kEnd);
    test_support::step(app);
    EXPECT_TRUE(take_received().empty());
    press_e();
    EXPECT_EQ(take_received(), (std::vector{TransitionFloor::Ascend}));
    // E is still down for these three frames, so a system that looked at the held state would send
    // three more requests.
    test_support::step(app, 3);
    EXPECT_TRUE(take_received().empty());

    test_support::keys(app).release(KeyCode::E);
    test_support::step(app);
    press_e();
    EXPECT_EQ(take_received(), (std::vector{TransitionFloor::Ascend}));
}

TEST_F(FloorKey, SendsNothingWhileAStepIsUnderWay) {
    // Walking away from the end tile toward (2, -1), arrival not yet recorded.
    const engine::Entity player = setup(1, kEnd);
    // The recorded position is still the end tile, which would normally send Ascend. The pending
    // target on the neighbouring tile is what has to hold the request back.
    app.world().insert(player, MovementTarget{HexCoord{2, -1}});
    const auto [x, z] = spirewalk::maze::components::hex_to_world({}, {2, -1});
    app.world().get_mut<engine::Transform>(player)->write().translation = {x, kPlayerY, z};
    press_e();
    EXPECT_TRUE(take_received().empty());

    // Drawn on the end tile but still recorded on its neighbour: nothing either.
    app.world().insert(player, CurrentPosition{HexCoord{2, -1}}, MovementTarget{HexCoord{kEnd}});
    const auto [ex, ez] = spirewalk::maze::components::hex_to_world({}, kEnd);
    app.world().get_mut<engine::Transform>(player)->write().translation = {ex, kPlayerY, ez};
    // E is still held from the press above; without this release the next press would not count as
    // new, and the empty result would prove nothing.
    test_support::keys(app).release(KeyCode::E);
    press_e();
    EXPECT_TRUE(take_received().empty());

    // Once the arrival is recorded the press counts.
    test_support::step(app, 2);
    ASSERT_EQ(app.world().get<CurrentPosition>(player)->position, kEnd);
    test_support::keys(app).release(KeyCode::E);
    press_e();
    EXPECT_EQ(take_received(), (std::vector{TransitionFloor::Ascend}));
}

TEST_F(FloorKey, SendsWhileTheFloorsMove) {
    setup(2, kStart);
    // Gives the floor a height to travel to, which marks it as moving. The request is expected all
    // the same, so floor movement does not block the key.
    app.world().insert(floor, spirewalk::floor::components::FloorYTarget{200.0f});
    press_e();
    EXPECT_EQ(take_received(), (std::vector{TransitionFloor::Descend}));
}

TEST_F(FloorKey, NoSingleCurrentFloorWarnsOncePerPress) {
    setup(1, kEnd);
    // Leaves no current floor at all, the first of the two ways to miss having exactly one.
    app.world().remove<spirewalk::floor::components::CurrentFloor>(floor);
    engine::log::CaptureSink capture;
    test_support::step(app, 2);
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kTransitionTarget, kTransitionWarning), 0u);
    press_e();
    test_support::step(app, 2);
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kTransitionTarget, kTransitionWarning), 1u);

    app.world().insert(floor, spirewalk::floor::components::CurrentFloor{});
    // Now there are two current floors, the second way. The player's tile is the end of floor 1
    // and, with the arguments swapped, the start of floor 2. Picking either floor would therefore
    // send a request, and the empty result shows that neither was picked. The capture keeps
    // counting from before, hence 2 warnings in total.
    spawn_current_floor(app.world(), floor_config(kEnd, kStart), gridloom::maze::Maze::filled(4),
                        2);
    test_support::keys(app).release(KeyCode::E);
    press_e();
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kTransitionTarget, kTransitionWarning), 2u);
    EXPECT_TRUE(take_received().empty());
}
