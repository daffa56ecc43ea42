// The statistics plugin.
#include "src/stats/plugin.hpp"

#include "src/stats/resources.hpp"
#include "src/stats/systems/plugin.hpp"

namespace spirewalk::stats {

// Creates the score and both timers before adding the systems plugin, so the resources are already
// there when it is built.
void plugin(engine::App& app) {
    app.init_resource<resources::Score>();
    app.init_resource<resources::TotalTimer>();
    app.init_resource<resources::FloorTimer>();
    app.add_plugins(systems::plugin);
}

}  // namespace spirewalk::stats
