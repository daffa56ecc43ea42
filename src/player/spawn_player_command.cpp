// The gameplay set-up command that spawns the player on floor 1's start tile.
#include "src/player/spawn_player_command.hpp"

namespace spirewalk::player {

void spawn_player_command(engine::World& /*world*/) {}

}  // namespace spirewalk::player
