// Turning a press of E into an ascend or descend request.
#include "src/player/systems/vertical_transition.hpp"

#include "engine/log/log.hpp"

namespace spirewalk::player::systems::vertical_transition {

// Answers a press of E purely with events: it reads the key, the current floor and the tile
// positions, and leaves the floor change itself to whoever reads TransitionFloor. The cheap key
// test comes first, so the queries are looked at only on a press.
void handle_floor_transition(
    engine::Query<components::CurrentPosition, engine::With<components::Player>> players,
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
    // Without a single current floor there are no start and end tiles to compare with, so the
    // press is dropped with a warning.
    if (!floor) {
        engine::log::warn(
            "spirewalk::player::systems::vertical_transition",
            "Failed to get maze configuration for current floor - cannot ascend/descend player.");
        return;
    }
    const auto& [config, number] = *floor;
    for (const components::CurrentPosition& position : players) {
        if (position.position == config.end_pos) {
            transitions.send(floor::events::TransitionFloor::Ascend);
        }
        // Floor 1 has nothing below it: E on its start tile sends nothing, while on floor 2 it
        // sends Descend.
        if (position.position == config.start_pos && number.number != 1) {
            transitions.send(floor::events::TransitionFloor::Descend);
        }
    }
}

}  // namespace spirewalk::player::systems::vertical_transition
