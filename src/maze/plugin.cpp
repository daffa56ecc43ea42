// The maze module's plugin.
#include "src/maze/plugin.hpp"

#include "src/maze/resources.hpp"
#include "src/maze/systems/plugin.hpp"

namespace spirewalk::maze {

void plugin(engine::App& app) {
    app.init_resource<resources::GlobalMazeConfig>();
    app.add_plugins(systems::plugin);
}

}  // namespace spirewalk::maze
