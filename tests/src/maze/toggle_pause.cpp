// Walls hide while the game is paused and follow their tiles again on resuming.
#include "src/maze/systems/toggle_pause.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"

#include "src/maze/plugin.hpp"
#include "src/maze/resources.hpp"

using engine::Visibility;
using spirewalk::screens::Screen;

namespace {

class ToggleWalls : public ::testing::Test {
  protected:
    // The wall exists before the first update, so that frame's initial state and newly added
    // components are dealt with here and a test sees only the changes it makes.
    void SetUp() override {
        app.insert_state(Screen::Gameplay);
        app.add_plugins(spirewalk::maze::plugin);
        wall = app.world().spawn(spirewalk::maze::components::Wall{}, Visibility::Inherited);
        other = app.world().spawn(Visibility::Visible);
        app.update();
    }

    // Setting the next state only queues it; the update applies it and runs the wall system in the
    // same frame, so the result can be read on return.
    void go_to(Screen screen) {
        app.world().resource<engine::NextState<Screen>>().set(screen);
        app.update();
    }
    Visibility wall_visibility() { return *app.world().get<Visibility>(wall); }

    engine::App app;
    engine::Entity wall;
    engine::Entity other;
};

}  // namespace

TEST_F(ToggleWalls, HiddenOnPauseInheritedOnResumeLeftAloneOnOtherScreens) {
    EXPECT_EQ(wall_visibility(), Visibility::Inherited);
    go_to(Screen::Pause);
    EXPECT_EQ(wall_visibility(), Visibility::Hidden);
    go_to(Screen::Gameplay);
    EXPECT_EQ(wall_visibility(), Visibility::Inherited);
    // Leaving the pause for the title must not show the walls again: only a return to gameplay
    // does.
    go_to(Screen::Pause);
    go_to(Screen::Title);
    EXPECT_EQ(wall_visibility(), Visibility::Hidden);
    // Entities that are not walls are never touched.
    EXPECT_EQ(*app.world().get<Visibility>(other), Visibility::Visible);
}

TEST_F(ToggleWalls, OnlyInFramesWhereTheScreenChanged) {
    go_to(Screen::Pause);
    // Shown by something else while paused: stays so until the screen changes again.
    app.world().insert(wall, Visibility::Visible);
    // A frame without a change of screen, in which a system that ran every frame would hide the
    // wall again.
    app.update();
    EXPECT_EQ(wall_visibility(), Visibility::Visible);
    go_to(Screen::Gameplay);
    EXPECT_EQ(wall_visibility(), Visibility::Inherited);
}

TEST_F(ToggleWalls, EveryScreenChangeWritesEveryWall) {
    // Frames in which a reader after the update saw the wall's visibility written.
    struct Written {
        std::vector<bool> frames;
    };
    app.init_resource<Written>();
    // Runs in the last schedule, after the walls have been handled. The filter reports writes, not
    // differences, so writing Hidden over Hidden still counts.
    app.add_systems(engine::Last, [](engine::Query<engine::Entity, engine::Changed<Visibility>,
                                                   engine::With<spirewalk::maze::components::Wall>>
                                         walls,
                                     engine::ResMut<Written> written) {
        written.write().frames.push_back(!walls.is_empty());
    });
    // Gets the recorder's first run out of the way, as the wall may still count as changed then;
    // its entry isn't checked.
    app.update();
    const struct {
        Screen screen;
        Visibility after;
    } changes[] = {
        {Screen::Pause, Visibility::Hidden},     {Screen::Title, Visibility::Hidden},
        {Screen::Loading, Visibility::Hidden},   {Screen::Gameplay, Visibility::Inherited},
        {Screen::Splash, Visibility::Inherited},
    };
    // The rows build on each other, so their order matters: Title and Loading keep the Hidden left
    // by Pause, and Splash keeps the Inherited left by Gameplay. The extra update in each round
    // has no screen change and must record no write.
    for (const auto& change : changes) {
        go_to(change.screen);
        EXPECT_TRUE(app.world().resource<Written>().frames.back()) << int(change.screen);
        EXPECT_EQ(wall_visibility(), change.after) << int(change.screen);
        app.update();
        EXPECT_FALSE(app.world().resource<Written>().frames.back()) << int(change.screen);
    }
}

// No update is run, so the sizes must be in place as soon as the plugin is added. In the second
// app they are inserted beforehand, and hex_size must stay 3 instead of going back to 6.
TEST(MazePlugin, InsertsTheSharedSizesUnlessPresent) {
    engine::App fresh;
    fresh.add_plugins(spirewalk::maze::plugin);
    const auto& sizes = fresh.world().resource<spirewalk::maze::resources::GlobalMazeConfig>();
    EXPECT_EQ(sizes.hex_size, 6.0f);
    EXPECT_EQ(sizes.second_value, 1.0f);
    EXPECT_EQ(sizes.height, 20.0f);

    engine::App preset;
    preset.insert_resource(spirewalk::maze::resources::GlobalMazeConfig{3.0f, 2.0f, 1.0f});
    preset.add_plugins(spirewalk::maze::plugin);
    EXPECT_EQ(preset.world().resource<spirewalk::maze::resources::GlobalMazeConfig>().hex_size,
              3.0f);
}
