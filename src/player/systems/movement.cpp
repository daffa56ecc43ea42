// Straight-line walking between tile centres.
#include "src/player/systems/movement.hpp"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/log/log.hpp"

namespace spirewalk::player::systems::movement {

// Moves each player that has a target a frame's worth of distance across the floor plane, using
// the current floor's layout to turn the target tile into world coordinates. A player within the
// arrival distance is placed exactly on the centre, takes the tile as its position and loses its
// target, which lets the input system choose again.
void player_movement(
    engine::Res<engine::Time> time,
    engine::Query<engine::Mut<components::MovementTarget>, components::MovementSpeed,
                  engine::Mut<components::CurrentPosition>, engine::Mut<engine::Transform>,
                  engine::With<components::Player>>
        players,
    engine::Query<maze::components::MazeConfig, engine::With<floor::components::CurrentFloor>>
        floors) {
    const maze::components::MazeConfig* config = floors.single();
    if (config == nullptr) {
        engine::log::warn(
            "spirewalk::player::systems::movement",
            "Failed to get maze configuration for current floor - cannot move player");
        return;
    }
    const float delta = time->delta_secs();

    for (auto [target, speed, position, transform] : players) {
        if (!target->target) {
            continue;
        }
        const gridloom::HexCoord destination = *target->target;
        const auto [tx, tz] = maze::components::hex_to_world(config->layout, destination);
        const glm::vec3 here = transform->translation;
        // The zero y keeps height out of the distance and leaves the player's height unchanged by
        // the step.
        const glm::vec3 to_target(tx - here.x, 0.0f, tz - here.z);
        const float distance = glm::length(to_target);

        // Leaving here also protects the division by distance below from a zero.
        if (distance < kArrivalDistance) {
            glm::vec3& translation = transform.write().translation;
            translation.x = tx;
            translation.z = tz;
            position.write().position = destination;
            target.write().target.reset();
            continue;
        }

        // At speed 100 and a delta of 0.016 the step is 1.6 long; with 1.0 left to go it would
        // overshoot, so the player snaps.
        const glm::vec3 step = to_target * (1.0f / distance) * speed.speed * delta;
        glm::vec3& translation = transform.write().translation;
        // Snapping onto the centre leaves the arrival for the next frame, which sees distance 0.
        if (glm::length(step) > distance) {
            translation.x = tx;
            translation.z = tz;
        } else {
            translation += step;
        }
    }
}

}  // namespace spirewalk::player::systems::movement
