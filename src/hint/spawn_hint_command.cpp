// The gameplay set-up command that spawns the hint images and the inactivity timer.
#include "src/hint/spawn_hint_command.hpp"

namespace spirewalk::hint {

void spawn_hint_command(engine::World& /*world*/) {}

}  // namespace spirewalk::hint
