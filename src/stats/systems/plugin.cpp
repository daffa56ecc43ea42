// Where the statistics systems run: the reset when a run begins, and the updates with their
// panel lines every gameplay frame.
#include "src/stats/systems/plugin.hpp"

#include <cstdint>

#include "src/screens/gameplay.hpp"
#include "src/screens/screen.hpp"
#include "src/stats/systems/floor.hpp"
#include "src/stats/systems/floor_timer.hpp"
#include "src/stats/systems/reset.hpp"
#include "src/stats/systems/score.hpp"
#include "src/stats/systems/total_timer.hpp"

namespace spirewalk::stats::systems {

namespace {
// Lets the score read the floor time before the floor timer advances or restarts.
enum class StatsSet : std::uint8_t { FloorTimer };
}  // namespace

void plugin(engine::App& app) {
    using screens::Screen;
    app.add_systems(
        engine::OnEnter(Screen::Gameplay),
        engine::SystemConfigs(reset::reset_timers)
            .run_if(!engine::resource_exists<screens::gameplay::GameplayInitialized>()));
    app.add_systems(
        engine::Update,
        engine::systems(
            engine::systems(engine::SystemConfigs(score::update_score).before(StatsSet::FloorTimer),
                            score::update_score_display)
                .chain(),
            engine::systems(
                engine::SystemConfigs(floor_timer::update_floor_timer).in_set(StatsSet::FloorTimer),
                floor_timer::update_floor_timer_display)
                .chain(),
            engine::systems(total_timer::update_total_timer,
                            total_timer::update_total_timer_display)
                .chain(),
            floor::update_floor_display, floor::update_highest_floor_display)
            .run_if(engine::in_state(Screen::Gameplay)));
}

}  // namespace spirewalk::stats::systems
