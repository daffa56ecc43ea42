// The panel lines of the current and the highest floor.
#pragma once

#include "engine/ecs/ecs.hpp"
#include "engine/ui/text.hpp"

#include "src/floor/components.hpp"
#include "src/floor/resources.hpp"
#include "src/stats/components.hpp"

namespace spirewalk::stats::systems::floor {

void update_floor_display(
    engine::Query<spirewalk::floor::components::Floor,
                  engine::With<spirewalk::floor::components::CurrentFloor>>
        current_floor,
    engine::Query<engine::Mut<engine::Text>, engine::With<components::FloorDisplay>> text);

// Rewrites the line only when `HighestFloor` was marked changed (its insertion counts).
void update_highest_floor_display(
    engine::Res<spirewalk::floor::resources::HighestFloor> highest_floor,
    engine::Query<engine::Mut<engine::Text>, engine::With<components::HighestFloorDisplay>> text);

}  // namespace spirewalk::stats::systems::floor
