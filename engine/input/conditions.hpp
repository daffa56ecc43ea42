// Run conditions on button state: `run_if(input_just_pressed(KeyCode::Escape))`. A missing
// button-input resource answers false.
#pragma once

#include "engine/app/condition.hpp"
#include "engine/input/button_input.hpp"

namespace engine {

template <class T>
Condition input_pressed(T button) {
    return Condition([button](Res<ButtonInput<T>> input) { return input->pressed(button); });
}

template <class T>
Condition input_just_pressed(T button) {
    return Condition([button](Res<ButtonInput<T>> input) { return input->just_pressed(button); });
}

template <class T>
Condition input_just_released(T button) {
    return Condition([button](Res<ButtonInput<T>> input) { return input->just_released(button); });
}

}  // namespace engine
