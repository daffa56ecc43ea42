// The title screen: the title header with its Play and Quit buttons.
#include "src/screens/title.hpp"

namespace spirewalk::screens::title {

// Registers the title screen.
void plugin(engine::App& /*app*/) {}

}  // namespace spirewalk::screens::title
