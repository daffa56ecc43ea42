// The spawn side of a transition on its own: when requests are read, and what is left unread.
#include "src/floor/systems/spawn.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "src/maze/commands.hpp"
#include "tests/common/floor_world.hpp"

using spirewalk::floor::components::Floor;
using spirewalk::floor::components::FloorYTarget;
using spirewalk::floor::events::TransitionFloor;
using spirewalk::floor::resources::HighestFloor;

namespace {

// Drives the spawn system by hand in a bare world, without an app or its schedule, so each run and
// each applied command is a separate step. Tests send requests, run the system and check the floor
// count and whether the highest floor was written. The system object is kept between runs, because
// its read position decides which requests are still waiting.
class SpawnFloorRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::insert_floor_resources(world);
        world.insert_resource(HighestFloor{1});
        spirewalk::maze::spawn_level_command(world);
        floor_one = world.query<engine::Entity, engine::With<Floor>>().single().value();
        // Called for its side effect: the freshly inserted resource counts as changed, and this
        // moves the watcher past that.
        highest_changed();
    }

    // One run of the same system (its read position kept), with its commands applied.
    void run() {
        ASSERT_TRUE(spawn_floor->run(world));
        // Spawned floors are only queued during the run; floors() can't count them until this
        // applies them.
        spawn_floor->commands().apply(world);
    }
    void send(TransitionFloor request) {
        world.resource<engine::Events<TransitionFloor>>().send(request);
    }
    std::size_t floors() { return world.query<engine::Entity, engine::With<Floor>>().count(); }
    // Whether `HighestFloor` was written since the last call.
    bool highest_changed() {
        // A change is measured from the watcher's own previous run, so every call also resets the
        // mark.
        watcher->run(world);
        return watcher_saw;
    }

    engine::World world;
    engine::Entity floor_one;
    std::shared_ptr<engine::System> spawn_floor =
        engine::make_system(spirewalk::floor::systems::spawn::spawn_floor);
    bool watcher_saw = false;
    std::shared_ptr<engine::System> watcher = engine::make_system(
        [this](engine::Res<HighestFloor> highest) { watcher_saw = highest.is_changed(); });
};

}  // namespace

TEST_F(SpawnFloorRuns, ADescentOnFloorOneEndsTheRunAndLeavesLaterRequests) {
    send(TransitionFloor::Descend);
    send(TransitionFloor::Ascend);
    run();
    // The descent has no floor to go to and stops the reading, so the ascent behind it stays
    // unread.
    EXPECT_EQ(floors(), 1u);
    EXPECT_FALSE(highest_changed());

    // No new request is sent: this run picks up the waiting ascent and spawns floor 2.
    run();
    EXPECT_EQ(floors(), 2u);
    EXPECT_EQ(world.resource<HighestFloor>().number, 2);
    EXPECT_TRUE(highest_changed());
}

TEST_F(SpawnFloorRuns, AMovingCurrentFloorLeavesRequestsUnread) {
    // The target component alone marks the floor as moving; its height plays no part in these
    // checks.
    world.insert(floor_one, FloorYTarget{.y = -200.0f});
    send(TransitionFloor::Ascend);
    run();
    EXPECT_EQ(floors(), 1u);
    EXPECT_FALSE(highest_changed());

    // Once the floor rests, the request sent during the move is still there and is accepted.
    world.remove<FloorYTarget>(floor_one);
    run();
    EXPECT_EQ(floors(), 2u);
    EXPECT_TRUE(highest_changed());
}

TEST_F(SpawnFloorRuns, EveryAcceptedRequestMarksTheHighestFloor) {
    send(TransitionFloor::Ascend);
    run();
    ASSERT_EQ(floors(), 2u);
    // Clears the mark from the first ascent, so the last check can only see the second.
    highest_changed();
    // Floor 2 exists now: the request changes nothing but the mark.
    send(TransitionFloor::Ascend);
    run();
    EXPECT_EQ(floors(), 2u);
    EXPECT_EQ(world.resource<HighestFloor>().number, 2);
    EXPECT_TRUE(highest_changed());
}
