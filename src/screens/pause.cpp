// The pause screen: the paused overlay over the running game.
#include "src/screens/pause.hpp"

namespace spirewalk::screens::pause {

// Registers the pause screen.
void plugin(engine::App& /*app*/) {}

}  // namespace spirewalk::screens::pause
