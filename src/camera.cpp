// Camera spawn and zoom.
#include "src/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/camera.hpp"

namespace spirewalk::camera {

namespace detail {
// Zoom speed per unit of input at the reference distance 50; grows with sqrt(distance).
constexpr float kBaseRate = 10.0f;
// Key zoom speed, in rates per second.
constexpr float kKeySpeed = 25.0f;
}  // namespace detail

void spawn_camera(engine::Commands commands) {
    engine::Transform transform = engine::Transform::from_xyz(200.0f, 200.0f, 0.0f);
    // Looks at the origin with +Y up: 45 degrees down, from the +X side.
    transform.rotation = engine::quat_from_xyzw(-0.27059805f, 0.6532815f, 0.27059805f, 0.6532815f);
    commands.spawn(engine::Name("Camera"), MainCamera{}, engine::Camera3d{}, transform,
                   engine::IsDefaultUiCamera{});
}

void camera_zoom(engine::Query<engine::Mut<engine::Transform>, engine::With<MainCamera>> camera,
                 engine::EventReader<engine::MouseWheel> wheel,
                 engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                 engine::Res<engine::Time> time) {
    auto found = camera.single();
    if (!found) {
        return;
    }
    engine::Mut<engine::Transform>& transform = *found;
    const float distance = glm::length(transform->translation);
    const float rate = detail::kBaseRate * std::sqrt(distance / kMinDistance);
    const float dt = time->delta_secs();

    float delta = 0.0f;
    if (keys->any_pressed({engine::KeyCode::Equal, engine::KeyCode::NumpadAdd})) {
        delta += dt * rate * detail::kKeySpeed;
    }
    if (keys->any_pressed({engine::KeyCode::Minus, engine::KeyCode::NumpadSubtract})) {
        delta += dt * rate * -detail::kKeySpeed;
    }
    // Wheel notches and pixels count alike; no dt, since each event is one discrete step.
    for (const engine::MouseWheel* event : wheel.read()) {
        delta += event->y * rate;
    }
    if (delta == 0.0f) {
        return;
    }

    const float new_distance = std::min(std::max(distance - delta, kMinDistance), kMaxDistance);
    engine::Transform& written = transform.write();
    written.translation = glm::normalize(written.translation) * new_distance;
}

void plugin(engine::App& app) {
    app.add_systems(engine::Update, camera_zoom);
}

}  // namespace spirewalk::camera
