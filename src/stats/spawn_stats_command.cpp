// The gameplay set-up command that spawns the statistics panel.
#include "src/stats/spawn_stats_command.hpp"

namespace spirewalk::stats {

void spawn_stats_command(engine::World& /*world*/) {}

}  // namespace spirewalk::stats
