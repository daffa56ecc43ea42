// The gameplay set-up command that spawns floor 1.
#include "src/maze/spawn_level_command.hpp"

namespace spirewalk::maze {

void spawn_level_command(engine::World& /*world*/) {}

}  // namespace spirewalk::maze
