// Where the maze module's systems run.
#include "src/maze/systems/plugin.hpp"

#include "src/maze/systems/toggle_pause.hpp"

namespace spirewalk::maze::systems {

void plugin(engine::App& app) {
    app.add_systems(engine::Update, engine::SystemConfigs(toggle_pause::toggle_walls)
                                        .run_if(engine::state_changed<screens::Screen>()));
}

}  // namespace spirewalk::maze::systems
