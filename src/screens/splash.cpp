// The splash screen: the splash image fading in and out.
#include "src/screens/splash.hpp"

namespace spirewalk::screens::splash {

// Registers the splash screen.
void plugin(engine::App& /*app*/) {}

}  // namespace spirewalk::screens::splash
