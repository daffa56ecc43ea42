// The next floor's configuration, and the command that spawns it.
#include "src/floor/systems/spawn.hpp"

#include <algorithm>
#include <cstdint>

#include "src/maze/commands.hpp"

namespace spirewalk::floor::systems::spawn {

void spawn_floor(
    engine::Commands commands,
    engine::Query<engine::Mut<components::Floor>, maze::components::MazeConfig,
                  engine::With<components::CurrentFloor>, engine::Without<components::FloorYTarget>>
        current,
    engine::EventReader<events::TransitionFloor> transitions,
    engine::ResMut<resources::HighestFloor> highest) {
    // A moving current floor leaves the requests unread for a later run.
    auto found = current.single();
    if (!found) {
        return;
    }
    // Every request of this run sees the current floor as it was when the run began.
    const std::uint8_t number = std::get<0>(*found)->number;
    const maze::components::MazeConfig here = std::get<1>(*found);

    while (const events::TransitionFloor* request = transitions.read_next()) {
        if (number == 1 && *request == events::TransitionFloor::Descend) {
            return;
        }
        const std::uint8_t next = events::target_floor(*request, number);
        highest.write().number = std::max(highest->number, next);

        // The new start and end tiles are drawn within the current radius, so neither lies on
        // the new floor's outermost ring.
        auto [seed, rng] = maze::components::seeded_rng();
        const gridloom::HexCoord end =
            maze::components::random_hex_in_radius(rng, here.radius, here.end_pos);
        const maze::components::MazeConfig config(here.end_pos, end, seed, here.layout,
                                                  static_cast<std::uint16_t>(here.radius + 1));
        commands.queue(maze::spawn_maze_command(config, next));
    }
}

}  // namespace spirewalk::floor::systems::spawn
