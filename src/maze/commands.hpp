// Commands that build floors with the whole world to themselves.
#pragma once

#include <cstdint>

#include "engine/ecs/command_queue.hpp"
#include "engine/ecs/world.hpp"

#include "src/maze/components.hpp"

namespace spirewalk::maze {

// Gameplay set-up: spawns floor 1 from a fresh first-floor configuration, then applies every
// command still waiting in the world.
void spawn_level_command(engine::World& world);

// A command carrying one floor's configuration and number: applied, it spawns that floor
// (nothing when the number exists), then applies every command still waiting in the world.
engine::CommandQueue::Command spawn_maze_command(components::MazeConfig config, std::uint8_t floor);

}  // namespace spirewalk::maze
