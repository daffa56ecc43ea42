// What spawning a floor needs in a bare world (the asset stores, the shared sizes and the
// transition events), as the game's plugins would provide it.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/ecs/events.hpp"
#include "engine/ecs/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

#include "src/floor/events.hpp"
#include "src/maze/resources.hpp"

namespace test_support {

inline void insert_floor_resources(engine::World& world) {
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(spirewalk::maze::resources::GlobalMazeConfig{});
    world.insert_resource(engine::Events<spirewalk::floor::events::TransitionFloor>{});
}

}  // namespace test_support
