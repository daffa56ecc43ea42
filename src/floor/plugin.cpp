// The floor module's plugin.
#include "src/floor/plugin.hpp"

#include "src/floor/events.hpp"
#include "src/floor/resources.hpp"
#include "src/floor/systems/plugin.hpp"

namespace spirewalk::floor {

// Sets up the request event and the highest-floor record that the floor systems use, then adds
// those systems.
void plugin(engine::App& app) {
    app.add_event<events::TransitionFloor>();
    app.insert_resource(resources::HighestFloor{1});
    app.add_plugins(systems::plugin);
}

}  // namespace spirewalk::floor
