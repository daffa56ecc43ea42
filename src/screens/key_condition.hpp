// A run condition on the keyboard, shared by the screens that react to Escape.
#pragma once

#include "engine/app/condition.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/key_code.hpp"

namespace spirewalk::screens::key_condition {

// True in the update after the key went down; without a keyboard resource it answers false.
inline engine::Condition key_just_pressed(engine::KeyCode key) {
    return engine::Condition([key](engine::Res<engine::ButtonInput<engine::KeyCode>> keys) {
        return keys->just_pressed(key);
    });
}

}  // namespace spirewalk::screens::key_condition
