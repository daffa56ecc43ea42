// The game's only camera: spawned once at start-up looking at the origin, zoomed along its line
// of sight by the zoom keys and the mouse wheel. It also draws every interface screen.
#pragma once

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input_events.hpp"
#include "engine/input/key_code.hpp"
#include "engine/time/time.hpp"
#include "engine/transform/transform.hpp"

namespace spirewalk::camera {

// Marks the camera entity; the zoom finds it through this.
struct MainCamera {};

// Distance limits of the zoom, in world units from the origin.
inline constexpr float kMinDistance = 50.0f;
inline constexpr float kMaxDistance = 2500.0f;

// Start-up: queues the camera at (200, 200, 0), looking at the origin with +Y up.
void spawn_camera(engine::Commands commands);

// Moves the camera toward (Equal, keypad plus, wheel up) or away from (Minus, keypad minus,
// wheel down) the origin, faster the farther out it is. Does nothing unless exactly one camera
// exists.
void camera_zoom(engine::Query<engine::Mut<engine::Transform>, engine::With<MainCamera>> camera,
                 engine::EventReader<engine::MouseWheel> wheel,
                 engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                 engine::Res<engine::Time> time);

// Adds camera_zoom to every frame, on every screen.
void plugin(engine::App& app);

}  // namespace spirewalk::camera
