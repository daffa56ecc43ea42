// Applies keyboard and mouse button events to the button-input resources once a frame.
#include "engine/input/input_plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input_events.hpp"

namespace engine {

namespace {

// Forgets last frame's just-pressed and just-released marks, then applies this frame's events.
// The resource is marked changed only when its state actually moves.
template <class Button, class Event, auto kButtonOf>
void apply_button_events(ResMut<ButtonInput<Button>> input, EventReader<Event> events) {
    const std::vector<const Event*> pending = events.read();
    const bool has_marks =
        !input->get_just_pressed().empty() || !input->get_just_released().empty();
    if (pending.empty() && !has_marks) {
        return;
    }
    ButtonInput<Button>& state = input.write();
    state.clear_just();
    for (const Event* event : pending) {
        apply_button_event(state, event->*kButtonOf, event->state);
    }
}

}  // namespace

void InputPlugin::build(App& app) {
    app.init_resource<ButtonInput<KeyCode>>();
    app.init_resource<ButtonInput<MouseButton>>();
    app.add_event<KeyboardInput>();
    app.add_event<MouseButtonInput>();
    app.add_event<MouseWheel>();
    app.add_event<CursorMoved>();
    app.add_systems(
        PreUpdate,
        systems(SystemConfigs(apply_button_events<KeyCode, KeyboardInput, &KeyboardInput::key>)
                    .named("keyboard_input_system"),
                SystemConfigs(
                    apply_button_events<MouseButton, MouseButtonInput, &MouseButtonInput::button>)
                    .named("mouse_button_input_system"))
            .in_set(InputSet::Apply));
}

}  // namespace engine
