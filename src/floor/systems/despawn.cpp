// Floors stay for the whole run; see the header.
#include "src/floor/systems/despawn.hpp"

namespace spirewalk::floor::systems::despawn {

void despawn_floor(engine::Commands /*commands*/) {}

}  // namespace spirewalk::floor::systems::despawn
