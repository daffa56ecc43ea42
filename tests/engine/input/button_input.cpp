// Held and just-changed button state across frames.
#include "engine/input/button_input.hpp"

#include <gtest/gtest.h>

#include "engine/input/input_events.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/mouse_button.hpp"

namespace {

using engine::ButtonInput;
using engine::KeyCode;

// Held state and the just-pressed mark are kept apart: clear_just() drops the mark and leaves the
// button held.
TEST(ButtonInput, JustPressedLastsUntilTheNextClear) {
    ButtonInput<KeyCode> keys;
    keys.press(KeyCode::W);
    EXPECT_TRUE(keys.pressed(KeyCode::W));
    EXPECT_TRUE(keys.just_pressed(KeyCode::W));
    EXPECT_FALSE(keys.just_released(KeyCode::W));

    keys.clear_just();
    EXPECT_TRUE(keys.pressed(KeyCode::W));
    EXPECT_FALSE(keys.just_pressed(KeyCode::W));
}

TEST(ButtonInput, PressWhileHeldIsNotANewPress) {
    ButtonInput<KeyCode> keys;
    keys.press(KeyCode::E);
    keys.clear_just();
    // A repeated press, with no release between, must neither set the mark again nor list the key
    // twice.
    keys.press(KeyCode::E);
    EXPECT_TRUE(keys.pressed(KeyCode::E));
    EXPECT_FALSE(keys.just_pressed(KeyCode::E));
    EXPECT_EQ(keys.get_pressed().size(), 1u);
}

TEST(ButtonInput, ReleaseMarksJustReleasedOnlyForHeldButtons) {
    ButtonInput<KeyCode> keys;
    // Releasing a button that is not held is ignored, so it leaves no just-released mark.
    keys.release(KeyCode::A);
    EXPECT_FALSE(keys.just_released(KeyCode::A));

    keys.press(KeyCode::A);
    keys.clear_just();
    keys.release(KeyCode::A);
    EXPECT_FALSE(keys.pressed(KeyCode::A));
    EXPECT_TRUE(keys.just_released(KeyCode::A));
    keys.clear_just();
    EXPECT_FALSE(keys.just_released(KeyCode::A));
}

// The release must not erase the press mark. Otherwise a tap shorter than a frame would go
// unnoticed by code that asks once per frame.
TEST(ButtonInput, TapWithinOneFrameIsBothJustPressedAndJustReleased) {
    ButtonInput<KeyCode> keys;
    keys.press(KeyCode::Space);
    keys.release(KeyCode::Space);
    EXPECT_FALSE(keys.pressed(KeyCode::Space));
    EXPECT_TRUE(keys.just_pressed(KeyCode::Space));
    EXPECT_TRUE(keys.just_released(KeyCode::Space));
}

TEST(ButtonInput, AnyPressedAndReleaseAll) {
    ButtonInput<KeyCode> keys;
    EXPECT_FALSE(keys.any_pressed({KeyCode::Equal, KeyCode::NumpadAdd}));
    keys.press(KeyCode::NumpadAdd);
    keys.press(KeyCode::D);
    // One held key of the list is enough; Equal is not pressed here.
    EXPECT_TRUE(keys.any_pressed({KeyCode::Equal, KeyCode::NumpadAdd}));
    EXPECT_TRUE(keys.any_just_pressed({KeyCode::D}));

    // The press marks are cleared first, so what follows comes from the release alone.
    keys.clear_just();
    // Each held key is released as if by its own call, which is why both get the just-released
    // mark instead of silently vanishing.
    keys.release_all();
    EXPECT_TRUE(keys.get_pressed().empty());
    EXPECT_TRUE(keys.just_released(KeyCode::NumpadAdd));
    EXPECT_TRUE(keys.just_released(KeyCode::D));
}

TEST(ButtonInput, AppliesEventsForMouseButtons) {
    ButtonInput<engine::MouseButton> buttons;
    // The event's state picks between press and release, and only the named button is touched.
    engine::apply_button_event(buttons, engine::MouseButton::Left, engine::ButtonState::Pressed);
    EXPECT_TRUE(buttons.just_pressed(engine::MouseButton::Left));
    EXPECT_FALSE(buttons.pressed(engine::MouseButton::Right));
    engine::apply_button_event(buttons, engine::MouseButton::Left, engine::ButtonState::Released);
    EXPECT_TRUE(buttons.just_released(engine::MouseButton::Left));
}

}  // namespace
