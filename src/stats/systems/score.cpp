// The score and its panel line.
#include "src/stats/systems/score.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "src/stats/saturating_cast.hpp"

namespace spirewalk::stats::systems::score {

// Turns a change of the highest floor into points and shows the sum. update_score is ordered
// before the floor timer's update, so the elapsed time it passes to floor_points still belongs to
// the floor just left. The display is chained after it and shows the new sum in the same frame.
std::uint64_t floor_points(std::uint8_t highest_floor, float floor_secs) {
    // The floor just finished, stopping at 0.
    const std::uint8_t n =
        highest_floor == 0u ? std::uint8_t{0} : static_cast<std::uint8_t>(highest_floor - 1u);
    // A highest floor of 2 gives n = 1, x = 0 and 10 s expected; 3 gives 11.5 s, and 0 or 1 gives
    // 8.5 s.
    const float x = static_cast<float>(n) + -1.0f;
    const float expected = std::fma(x, 0.15f, 1.0f) * 10.0f;
    float ratio = 0.0f;
    if (expected >= floor_secs) {
        ratio = expected / floor_secs;
    } else {
        // Against 10 s expected, 20 s gives 0.5, while 100 s gives 0.1 and is raised to 0.2.
        ratio = std::max(1.0f / (floor_secs / expected), 0.2f);
    }
    const float speed = ratio * 1.5f;
    const auto floors = static_cast<std::uint8_t>(n + 1u);
    const float floor_factor = std::pow(static_cast<float>(floors), 1.2f);
    // For a highest floor of 2 reached in 10 s: 2^1.2 is about 2.297, times 100 and 1.5 is about
    // 344.6, truncated to 344.
    const float points = (floor_factor * 100.0f) * speed;
    return detail::saturating_u64(points);
}

void update_score(engine::ResMut<resources::Score> score,
                  engine::Res<spirewalk::floor::resources::HighestFloor> highest_floor,
                  engine::Res<resources::FloorTimer> floor_timer) {
    // The insertion also counts as a change, so it is excluded here; otherwise a run would earn
    // points before a floor was finished.
    if (!highest_floor.is_changed() || highest_floor.is_added()) {
        return;
    }
    const std::uint64_t points =
        floor_points(highest_floor->number, floor_timer->timer.elapsed_secs());
    // A floor time of 0 saturates the points; the score then stays at its maximum rather than
    // wrapping around to a small number.
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - score->value;
    score.write().value += std::min(points, room);
}

void update_score_display(
    engine::Query<engine::Mut<engine::Text>, engine::With<components::ScoreDisplay>> text,
    engine::Res<resources::Score> score) {
    if (auto line = text.single()) {
        line->write().value = "Score: " + std::to_string(score->value);
    }
}

}  // namespace spirewalk::stats::systems::score
