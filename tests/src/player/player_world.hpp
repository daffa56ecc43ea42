// Shared set-up for the player tests: the player's systems chained as the game places them, a
// floor with a hand-built maze, and a standing player.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/transform/transform.hpp"
#include "gridloom/maze.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/lib.hpp"
#include "src/maze/components.hpp"
#include "src/player/assets.hpp"
#include "src/player/components.hpp"
#include "src/player/systems/input.hpp"
#include "src/player/systems/movement.hpp"
#include "src/player/systems/sound_effect.hpp"
#include "src/player/systems/vertical_transition.hpp"
#include "tests/common/headless_app.hpp"

namespace test_support::player {

using gridloom::HexCoord;
using gridloom::HexDirection;

// The player's height above the floor root in the game (tile top plus the capsule's offset).
inline constexpr float kPlayerY = 18.076923f;

// Every transition request seen, in order, by a reader that runs after the player's systems.
struct ReceivedTransitions {
    std::vector<spirewalk::floor::events::TransitionFloor> events;
};

// The clock, the transition event and the four player systems in their frame order and phases.
inline void add_player_chain(engine::App& app, float step = 1.0f / 60.0f) {
    using spirewalk::UpdatePhase;
    namespace systems = spirewalk::player::systems;
    add_headless_clock(app, step);
    app.add_event<spirewalk::floor::events::TransitionFloor>();
    app.configure_sets(engine::Update, engine::sets(UpdatePhase::TickTimers,
                                                    UpdatePhase::RecordInput, UpdatePhase::Update)
                                           .chain());
    app.add_systems(
        engine::Update,
        engine::systems(
            engine::SystemConfigs(systems::input::player_input).in_set(UpdatePhase::RecordInput),
            engine::SystemConfigs(systems::vertical_transition::handle_floor_transition)
                .in_set(UpdatePhase::RecordInput),
            engine::SystemConfigs(systems::sound_effect::play_movement_sound)
                .in_set(UpdatePhase::Update)
                .run_if(engine::resource_exists<spirewalk::player::assets::PlayerAssets>()),
            systems::movement::player_movement)
            .chain());
    app.init_resource<ReceivedTransitions>();
    app.add_systems(engine::Last,
                    [](engine::EventReader<spirewalk::floor::events::TransitionFloor> reader,
                       engine::ResMut<ReceivedTransitions> received) {
                        for (const auto* event : reader.read()) {
                            received.write().events.push_back(*event);
                        }
                    });
}

// A board of the given radius with all walls standing except the listed sides of `tile`.
inline gridloom::maze::Maze maze_open_at(HexCoord tile, const std::vector<std::uint8_t>& open,
                                         std::uint16_t radius = 4) {
    gridloom::maze::Maze maze = gridloom::maze::Maze::filled(radius);
    for (const std::uint8_t side : open) {
        gridloom::maze::remove_wall(maze, tile, HexDirection(side));
    }
    return maze;
}

inline spirewalk::maze::components::MazeConfig floor_config(HexCoord start, HexCoord end,
                                                            std::uint8_t orientation = 1) {
    spirewalk::maze::components::GridLayout layout;
    layout.orientation = orientation;
    return {start, end, 7, layout, 4};
}

// A floor root carrying the current-floor marker.
inline engine::Entity spawn_current_floor(engine::World& world,
                                          const spirewalk::maze::components::MazeConfig& config,
                                          gridloom::maze::Maze maze, std::uint8_t number = 1) {
    return world.spawn(spirewalk::floor::components::Floor{number},
                       spirewalk::floor::components::CurrentFloor{}, std::move(maze), config);
}

// A standing player drawn at the centre of `tile`.
inline engine::Entity spawn_player(engine::World& world, HexCoord tile,
                                   const spirewalk::maze::components::GridLayout& layout = {}) {
    const auto [x, z] = spirewalk::maze::components::hex_to_world(layout, tile);
    return world.spawn(spirewalk::player::components::Player{},
                       spirewalk::player::components::CurrentPosition{tile},
                       engine::Transform::from_xyz(x, kPlayerY, z));
}

}  // namespace test_support::player
