// Spawning the player: a capsule standing on the start tile of the current floor.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/maze/resources.hpp"

namespace spirewalk::player::systems::spawn {

// Queues the player entity on the current floor's `start_pos`, with its capsule mesh and
// material added to the stores; does nothing unless exactly one floor is current.
void spawn_player(
    engine::Commands commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
    engine::Query<maze::components::MazeConfig, engine::With<floor::components::CurrentFloor>>
        floors,
    engine::Res<maze::resources::GlobalMazeConfig> global_config);

}  // namespace spirewalk::player::systems::spawn
