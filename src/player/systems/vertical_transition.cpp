// Turning a press of E into an ascend or descend request.
#include "src/player/systems/vertical_transition.hpp"

#include "engine/log/log.hpp"

namespace spirewalk::player::systems::vertical_transition {

std::optional<floor::events::TransitionFloor> floor_change_request(
    const maze::components::MazeConfig& config, const floor::components::Floor& floor,
    const components::CurrentPosition& position, const components::MovementTarget& target) {
    if (target.target) {
        return std::nullopt;
    }
    // The start and end tiles of a floor always differ, so one tile makes at most one request.
    if (position.position == config.end_pos) {
        return floor::events::TransitionFloor::Ascend;
    }
    if (position.position == config.start_pos && floor.number != 1) {
        return floor::events::TransitionFloor::Descend;
    }
    return std::nullopt;
}

void handle_floor_transition(engine::Query<components::CurrentPosition, components::MovementTarget,
                                           engine::With<components::Player>>
                                 players,
                             engine::Query<maze::components::MazeConfig, floor::components::Floor,
                                           engine::With<floor::components::CurrentFloor>>
                                 floors,
                             engine::EventWriter<floor::events::TransitionFloor> transitions,
                             engine::Res<engine::ButtonInput<engine::KeyCode>> keyboard) {
    // Only the frame of the press counts: holding E sends nothing more.
    if (!keyboard->just_pressed(engine::KeyCode::E)) {
        return;
    }
    const auto floor = floors.single();
    if (!floor) {
        engine::log::warn(
            "spirewalk::player::systems::vertical_transition",
            "Failed to get maze configuration for current floor - cannot ascend/descend player.");
        return;
    }
    const auto& [config, number] = *floor;
    for (const auto& [position, target] : players) {
        if (const auto request = floor_change_request(config, number, position, target)) {
            transitions.send(*request);
        }
    }
}

}  // namespace spirewalk::player::systems::vertical_transition
