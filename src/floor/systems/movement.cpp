// Floor transitions: the whole tower shifts by one floor spacing under the standing player.
#include "src/floor/systems/movement.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace spirewalk::floor::systems::movement {

void handle_floor_transition_events(
    engine::Commands commands,
    engine::Query<engine::Entity, engine::Transform, components::Floor,
                  engine::Opt<components::FloorYTarget>, engine::With<maze::components::HexMaze>>
        floors,
    engine::Query<engine::Entity, components::Floor, engine::With<components::CurrentFloor>>
        current,
    engine::EventReader<events::TransitionFloor> transitions) {
    // While anything moves no request is taken; they stay unread until they expire.
    for (const auto& [entity, transform, floor, target] : floors) {
        if (target != nullptr) {
            return;
        }
    }

    while (const events::TransitionFloor* request = transitions.read_next()) {
        const auto on = current.single();
        if (!on) {
            continue;
        }
        const auto [current_entity, current_floor] = *on;
        const std::uint8_t next = events::target_floor(*request, current_floor.number);
        // Below floor 1 or above floor 255 there is nowhere to go: shifting the tower anyway
        // would leave the player above no floor.
        if (next == current_floor.number) {
            continue;
        }

        std::optional<engine::Entity> destination;
        for (const auto& [entity, transform, floor, target] : floors) {
            if (floor.number == next) {
                destination = entity;
                break;
            }
        }
        if (!destination) {
            continue;
        }

        const float direction = *request == events::TransitionFloor::Ascend ? -1.0f : 1.0f;
        for (const auto& [entity, transform, floor, target] : floors) {
            if (target == nullptr) {
                commands.entity(entity).insert(components::FloorYTarget{
                    .y = transform.translation.y + direction * kFloorSpacing});
            }
        }
        commands.entity(current_entity).remove<components::CurrentFloor>();
        commands.entity(*destination).insert(components::CurrentFloor{});
        return;
    }
}

void move_floors(
    engine::Commands commands,
    engine::Query<engine::Entity, engine::Mut<engine::Transform>, components::FloorYTarget,
                  maze::components::MazeConfig, engine::Has<components::CurrentFloor>>
        floors,
    engine::Query<player::components::MovementSpeed, engine::With<player::components::Player>>
        players,
    engine::Res<engine::Time> time) {
    const player::components::MovementSpeed* player_speed = players.single();
    const float speed = player_speed != nullptr ? player_speed->speed : kDefaultSpeed;
    const float budget = speed * time->delta_secs();

    for (auto [entity, transform, target, config, is_current] : floors) {
        const float distance = target.y - transform->translation.y;
        const float remaining = std::abs(distance);
        if (remaining > kArrivalDistance) {
            // A budget that is not a number still lands the floor on its target.
            const float step = std::isnan(budget) ? remaining : std::min(remaining, budget);
            transform.write().translation.y += std::copysign(step, distance);
        } else {
            transform.write().translation.y = target.y;
            commands.entity(entity).remove<components::FloorYTarget>();
        }
    }
}

}  // namespace spirewalk::floor::systems::movement
