// Button state fed from input events through the input plugin, frame by frame, and the run
// conditions built on it.
#include "engine/input/input_plugin.hpp"

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/conditions.hpp"
#include "engine/input/input_events.hpp"

namespace {

using engine::App;
using engine::ButtonInput;
using engine::ButtonState;
using engine::KeyboardInput;
using engine::KeyCode;
using engine::MouseButton;
using engine::MouseButtonInput;

// Each test gets a new App with the input plugin. A test sends events, calls update() once per
// frame and then reads the button state, so it checks the path from event to resource and not
// ButtonInput alone.
class InputPluginTest : public ::testing::Test {
  protected:
    InputPluginTest() { app_.add_plugins(engine::InputPlugin{}); }

    // This only queues the event. The button state follows at the next update().
    void send_key(KeyCode key, ButtonState state) {
        app_.world().resource<engine::Events<KeyboardInput>>().send({key, state});
    }
    // Fetched from the world on each call, so the answer reflects the latest update.
    const ButtonInput<KeyCode>& keys() { return app_.world().resource<ButtonInput<KeyCode>>(); }

    App app_;
};

TEST_F(InputPluginTest, PressIsJustPressedForOneUpdateThenHeldUntilReleased) {
    send_key(KeyCode::W, ButtonState::Pressed);
    app_.update();
    EXPECT_TRUE(keys().just_pressed(KeyCode::W));
    EXPECT_TRUE(keys().pressed(KeyCode::W));

    // A frame without events still has to clear the marks, while the key stays held until a
    // release arrives.
    app_.update();
    EXPECT_FALSE(keys().just_pressed(KeyCode::W)) << "just pressed lasts one update";
    EXPECT_TRUE(keys().pressed(KeyCode::W));

    send_key(KeyCode::W, ButtonState::Released);
    app_.update();
    EXPECT_FALSE(keys().pressed(KeyCode::W));
    EXPECT_TRUE(keys().just_released(KeyCode::W));

    app_.update();
    EXPECT_FALSE(keys().just_released(KeyCode::W));
}

TEST_F(InputPluginTest, PressAndReleaseInOneFrameAreBothSeen) {
    // Both events are waiting when the single update runs. Handling them in order leaves the key
    // up with both marks set; keeping just the last one would lose the press.
    send_key(KeyCode::E, ButtonState::Pressed);
    send_key(KeyCode::E, ButtonState::Released);
    app_.update();
    EXPECT_TRUE(keys().just_pressed(KeyCode::E));
    EXPECT_TRUE(keys().just_released(KeyCode::E));
    EXPECT_FALSE(keys().pressed(KeyCode::E));
}

TEST_F(InputPluginTest, MouseButtonsFollowTheirOwnEvents) {
    auto& events = app_.world().resource<engine::Events<MouseButtonInput>>();
    events.send({MouseButton::Left, ButtonState::Pressed});
    app_.update();
    // This reference and the one to the events are used again after the next update, so the test
    // relies on the resources staying where they are.
    const auto& mouse = app_.world().resource<ButtonInput<MouseButton>>();
    EXPECT_TRUE(mouse.just_pressed(MouseButton::Left));
    EXPECT_FALSE(keys().pressed(KeyCode::A));
    events.send({MouseButton::Left, ButtonState::Released});
    app_.update();
    EXPECT_TRUE(mouse.just_released(MouseButton::Left));
    EXPECT_FALSE(mouse.pressed(MouseButton::Left));
}

TEST_F(InputPluginTest, QuietFramesLeaveTheResourceUnchanged) {
    send_key(KeyCode::W, ButtonState::Pressed);
    app_.update();  // pressed
    // This extra frame matters: clearing the mark is itself a change and has to be over before the
    // watching begins.
    app_.update();  // just-pressed mark cleared
    std::vector<bool> changed;
    app_.add_systems(engine::Update, [&changed](engine::Res<ButtonInput<KeyCode>> input) {
        changed.push_back(input.is_changed());
    });
    app_.update();  // a new system sees everything as changed
    app_.update();
    app_.update();
    // The first true is only due to the system being new. After that, W is still held but nothing
    // happens, so clearing marks that are not there must not touch the resource's change tick.
    EXPECT_EQ(changed, (std::vector<bool>{true, false, false}));
}

TEST_F(InputPluginTest, ConditionsAnswerFromTheButtonState) {
    int just_pressed = 0;
    int held = 0;
    int just_released = 0;
    app_.add_systems(engine::Update, engine::SystemConfigs([&just_pressed]() {
                                         ++just_pressed;
                                     }).run_if(engine::input_just_pressed(KeyCode::Space)));
    app_.add_systems(engine::Update, engine::SystemConfigs([&held]() {
                                         ++held;
                                     }).run_if(engine::input_pressed(KeyCode::Space)));
    app_.add_systems(engine::Update, engine::SystemConfigs([&just_released]() {
                                         ++just_released;
                                     }).run_if(engine::input_just_released(KeyCode::Space)));
    // Over four updates, the first runs the just-pressed and held systems, the second only the
    // held one, the third only the just-released one, and the fourth none. That gives counts of 1,
    // 2 and 1.
    send_key(KeyCode::Space, ButtonState::Pressed);
    app_.update();
    app_.update();
    send_key(KeyCode::Space, ButtonState::Released);
    app_.update();
    app_.update();
    EXPECT_EQ(just_pressed, 1);
    EXPECT_EQ(held, 2);
    EXPECT_EQ(just_released, 1);
}

// An App without the plugin has no button resource. The condition must treat that as not pressed,
// so systems using it can be added to such an App.
TEST(InputConditions, MissingResourceAnswersFalse) {
    App app;
    int runs = 0;
    app.add_systems(engine::Update, engine::SystemConfigs([&runs]() {
                                        ++runs;
                                    }).run_if(!engine::input_pressed(MouseButton::Right)));
    app.update();
    // Without the input plugin the condition is false, so its negation lets the system run.
    EXPECT_EQ(runs, 1);
}

}  // namespace
