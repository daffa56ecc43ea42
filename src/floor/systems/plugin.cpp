// Where the floor systems run.
#include "src/floor/systems/plugin.hpp"

#include "src/floor/systems/despawn.hpp"
#include "src/floor/systems/hide.hpp"
#include "src/floor/systems/movement.hpp"
#include "src/floor/systems/spawn.hpp"
#include "src/screens/screen.hpp"

namespace spirewalk::floor::systems {

// Chains the floor systems so that one request passes through them in order. spawn_floor queues
// the requested floor first, and the sync points between systems apply that spawn before the
// transition handler searches for its destination.
void plugin(engine::App& app) {
    app.add_systems(engine::Update, engine::systems(spawn::spawn_floor, despawn::despawn_floor,
                                                    movement::handle_floor_transition_events,
                                                    movement::move_floors, hide::hide_upper_floors)
                                        .chain()
                                        .run_if(engine::in_state(screens::Screen::Gameplay)));
}

}  // namespace spirewalk::floor::systems
