// The screens plugin.
#include "src/screens/plugin.hpp"

#include "src/screens/gameplay.hpp"
#include "src/screens/loading.hpp"
#include "src/screens/pause.hpp"
#include "src/screens/screen.hpp"
#include "src/screens/splash.hpp"
#include "src/screens/title.hpp"

namespace spirewalk::screens {

// Sets up the screen state ahead of the plugins that hang their systems on it; state scoping
// spares screens such as splash and loading a clean-up system.
void plugin(engine::App& app) {
    app.insert_state(Screen::Splash);
    app.enable_state_scoped_entities<Screen>();
    app.add_plugins(gameplay::plugin, loading::plugin, splash::plugin, title::plugin,
                    pause::plugin);
}

}  // namespace spirewalk::screens
