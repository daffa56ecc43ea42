// What the floor plugin sets up, and the floor number that the floor markers bring along.
#include "src/floor/plugin.hpp"

#include <gtest/gtest.h>

#include "engine/app/app.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/floor/resources.hpp"

using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::floor::components::FloorYTarget;
using spirewalk::floor::events::target_floor;
using spirewalk::floor::events::TransitionFloor;
using spirewalk::floor::resources::HighestFloor;

// Applies the floor plugin to an app that already holds floor state and to an empty one, then
// checks marker components and the floor arithmetic on their own. The plugin resets the highest
// floor to 1 but leaves requests already sent in place. Spawning a marker adds floor 1 only where
// no number was given.
TEST(FloorPlugin, StartsAtFloorOneWithNoRequestHeld) {
    engine::App app;
    // Starts at 7 so that a plugin which only filled in a missing resource would fail.
    app.insert_resource(HighestFloor{7});
    app.add_event<TransitionFloor>();
    app.world().resource<engine::Events<TransitionFloor>>().send(TransitionFloor::Descend);
    app.add_plugins(spirewalk::floor::plugin);
    // The highest floor is replaced; an existing event store is kept as it is.
    EXPECT_EQ(app.world().resource<HighestFloor>().number, 1);
    EXPECT_EQ(app.world().resource<engine::Events<TransitionFloor>>().len(), 1u);

    engine::App fresh;
    // Here nothing was registered beforehand, so the plugin has to create the event store itself.
    fresh.add_plugins(spirewalk::floor::plugin);
    EXPECT_EQ(fresh.world().resource<HighestFloor>().number, 1);
    EXPECT_TRUE(fresh.world().resource<engine::Events<TransitionFloor>>().is_empty());
}

TEST(FloorMarkers, BringFloorOneUnlessTheEntityHasANumber) {
    engine::World world;
    const engine::Entity current = world.spawn(CurrentFloor{});
    const engine::Entity moving = world.spawn(FloorYTarget{.y = 3.0f});
    // The explicit 5 has to survive even with two markers that each bring a number.
    const engine::Entity fifth = world.spawn(Floor{5}, CurrentFloor{}, FloorYTarget{});
    EXPECT_EQ(world.get<Floor>(current)->number, 1);
    EXPECT_EQ(world.get<Floor>(moving)->number, 1);
    EXPECT_EQ(world.get<Floor>(fifth)->number, 5);
}

TEST(TargetFloor, OneUpOrDownWithinOneTo255) {
    EXPECT_EQ(target_floor(TransitionFloor::Ascend, 1), 2);
    // The pairs 254 to 255 and 2 to 1 show that the end floors can be reached; the calls at 255
    // and 1 show that they can't be passed.
    EXPECT_EQ(target_floor(TransitionFloor::Ascend, 254), 255);
    EXPECT_EQ(target_floor(TransitionFloor::Ascend, 255), 255);
    EXPECT_EQ(target_floor(TransitionFloor::Descend, 2), 1);
    EXPECT_EQ(target_floor(TransitionFloor::Descend, 1), 1);
    EXPECT_EQ(target_floor(TransitionFloor::Descend, 255), 254);
}
