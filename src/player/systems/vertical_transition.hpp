// The floor-change key: E on the end tile asks to ascend, on the start tile of a floor above the
// first to descend.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/key_code.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"

namespace spirewalk::player::systems::vertical_transition {

// Sends one transition request in the frame E goes down, judged by the tile each player last
// arrived at.
void handle_floor_transition(
    engine::Query<components::CurrentPosition, engine::With<components::Player>> players,
    engine::Query<maze::components::MazeConfig, floor::components::Floor,
                  engine::With<floor::components::CurrentFloor>>
        floors,
    engine::EventWriter<floor::events::TransitionFloor> transitions,
    engine::Res<engine::ButtonInput<engine::KeyCode>> keyboard);

}  // namespace spirewalk::player::systems::vertical_transition
