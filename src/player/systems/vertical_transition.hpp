// The floor-change key: E on the end tile asks to ascend, on the start tile of a floor above the
// first to descend.
#pragma once

#include <optional>

#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/key_code.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"

namespace spirewalk::player::systems::vertical_transition {

// The request E makes for a player: ascend on the end tile, descend on the start tile of a floor
// above the first, and none elsewhere or while the player walks a step, so that a floor never
// changes under a capsule between two tiles.
std::optional<floor::events::TransitionFloor> floor_change_request(
    const maze::components::MazeConfig& config, const floor::components::Floor& floor,
    const components::CurrentPosition& position, const components::MovementTarget& target);

// Sends one transition request in the frame E goes down, for every standing player on the start
// or end tile.
void handle_floor_transition(engine::Query<components::CurrentPosition, components::MovementTarget,
                                           engine::With<components::Player>>
                                 players,
                             engine::Query<maze::components::MazeConfig, floor::components::Floor,
                                           engine::With<floor::components::CurrentFloor>>
                                 floors,
                             engine::EventWriter<floor::events::TransitionFloor> transitions,
                             engine::Res<engine::ButtonInput<engine::KeyCode>> keyboard);

}  // namespace spirewalk::player::systems::vertical_transition
