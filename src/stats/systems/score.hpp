// The score: points for the floor just left whenever the highest floor is marked changed, and
// the panel line that shows it.
#pragma once

#include <cstdint>

#include "engine/ecs/ecs.hpp"
#include "engine/ui/text.hpp"

#include "src/floor/resources.hpp"
#include "src/stats/components.hpp"
#include "src/stats/resources.hpp"

namespace spirewalk::stats::systems::score {

// Points for a floor, given the highest floor after the change and the seconds spent on the
// floor. Faster than the expected time (10 s, growing 15 % a floor) earns more, slower earns
// less, never under a fifth of the full value; a time of 0 saturates.
std::uint64_t floor_points(std::uint8_t highest_floor, float floor_secs);

// Adds the points when `HighestFloor` was marked changed (its insertion earns nothing).
void update_score(engine::ResMut<resources::Score> score,
                  engine::Res<spirewalk::floor::resources::HighestFloor> highest_floor,
                  engine::Res<resources::FloorTimer> floor_timer);

void update_score_display(
    engine::Query<engine::Mut<engine::Text>, engine::With<components::ScoreDisplay>> text,
    engine::Res<resources::Score> score);

}  // namespace spirewalk::stats::systems::score
