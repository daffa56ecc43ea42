// Movement keys to one step: the held W/A/S/D combination picks a neighbouring tile behind an
// open side of the player's tile.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/key_code.hpp"
#include "gridloom/maze.hpp"
#include "gridloom/result.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"

namespace spirewalk::player::systems::input {

// The screen direction chosen by the held keys.
enum class InputDirection : std::uint8_t {
    Up = 0,         // W
    Right = 1,      // D
    Down = 2,       // S
    Left = 3,       // A
    UpRight = 4,    // W and D
    UpLeft = 5,     // W and A
    DownRight = 6,  // S and D
    DownLeft = 7,   // S and A
};

// The direction of the held W, A, S and D keys; any other combination of them (none, opposite
// keys, three or four) is the error "Invalid direction key combination". Other keys are ignored.
gridloom::Result<InputDirection, std::string> direction_from_keys(
    const engine::ButtonInput<engine::KeyCode>& keyboard);

// Gives every standing player a step toward the open side the keys point at, unless the
// floors are moving or E is taking that player to another floor in this frame.
void player_input(
    engine::Res<engine::ButtonInput<engine::KeyCode>> keyboard,
    engine::Query<engine::Mut<components::MovementTarget>, components::CurrentPosition,
                  engine::With<components::Player>>
        players,
    engine::Query<gridloom::maze::Maze, maze::components::MazeConfig, floor::components::Floor,
                  engine::Has<floor::components::FloorYTarget>,
                  engine::With<floor::components::CurrentFloor>>
        floors);

}  // namespace spirewalk::player::systems::input
