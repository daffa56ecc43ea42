// The key tables of both hexagon orientations and the choice of one open direction.
#include "src/player/systems/input.hpp"

#include <array>
#include <cstddef>
#include <optional>

#include "src/player/systems/vertical_transition.hpp"

namespace spirewalk::player::systems::input {

namespace {

using engine::KeyCode;
using gridloom::HexDirection;

// The directions examined for one input, in order, and the one that points straight that way.
struct Choice {
    std::array<std::uint8_t, 3> candidates{};
    std::size_t count = 0;
    std::optional<std::uint8_t> preferred;
};

// Indexed by InputDirection. With the camera looking from +x, flat-topped hexagons have a
// straight neighbour to the left and right but none straight up or down.
constexpr std::array<Choice, 8> kFlatTopped{{
    {{2, 3, 0}, 2, std::nullopt},  // Up
    {{1, 2, 0}, 3, 1},             // Right
    {{0, 5, 0}, 2, std::nullopt},  // Down
    {{4, 3, 5}, 3, 4},             // Left
    {{2, 0, 0}, 1, 2},             // UpRight
    {{3, 0, 0}, 1, 3},             // UpLeft
    {{0, 0, 0}, 1, 0},             // DownRight
    {{5, 0, 0}, 1, 5},             // DownLeft
}};

// Pointy-topped hexagons have straight neighbours up and down instead.
constexpr std::array<Choice, 8> kPointyTopped{{
    {{3, 2, 4}, 3, 3},             // Up
    {{2, 1, 0}, 2, std::nullopt},  // Right
    {{0, 1, 5}, 3, 0},             // Down
    {{4, 5, 0}, 2, std::nullopt},  // Left
    {{2, 0, 0}, 1, 2},             // UpRight
    {{4, 0, 0}, 1, 4},             // UpLeft
    {{1, 0, 0}, 1, 1},             // DownRight
    {{5, 0, 0}, 1, 5},             // DownLeft
}};

// The preferred direction when open, else the only open candidate, else none: two open
// sides with no straight one between them are ambiguous, and the player stays.
std::optional<HexDirection> choose(const Choice& choice, gridloom::maze::WallSet walls) {
    if (choice.preferred && !walls.contains(HexDirection(*choice.preferred))) {
        return HexDirection(*choice.preferred);
    }
    std::optional<HexDirection> only_open;
    std::size_t open = 0;
    for (std::size_t i = 0; i < choice.count; ++i) {
        const HexDirection direction(choice.candidates[i]);
        if (!walls.contains(direction)) {
            ++open;
            only_open = direction;
        }
    }
    if (open == 1) {
        return only_open;
    }
    return std::nullopt;
}

}  // namespace

gridloom::Result<InputDirection, std::string> direction_from_keys(
    const engine::ButtonInput<engine::KeyCode>& keyboard) {
    const bool w = keyboard.pressed(KeyCode::W);
    const bool a = keyboard.pressed(KeyCode::A);
    const bool s = keyboard.pressed(KeyCode::S);
    const bool d = keyboard.pressed(KeyCode::D);
    // One bit per key: W, A, S, D from the lowest.
    const unsigned held = (w ? 1u : 0u) | (a ? 2u : 0u) | (s ? 4u : 0u) | (d ? 8u : 0u);
    switch (held) {
        case 1u:
            return InputDirection::Up;
        case 8u:
            return InputDirection::Right;
        case 4u:
            return InputDirection::Down;
        case 2u:
            return InputDirection::Left;
        case 1u | 8u:
            return InputDirection::UpRight;
        case 1u | 2u:
            return InputDirection::UpLeft;
        case 4u | 8u:
            return InputDirection::DownRight;
        case 4u | 2u:
            return InputDirection::DownLeft;
        default:
            return gridloom::Unexpected{std::string("Invalid direction key combination")};
    }
}

void player_input(
    engine::Res<engine::ButtonInput<engine::KeyCode>> keyboard,
    engine::Query<engine::Mut<components::MovementTarget>, components::CurrentPosition,
                  engine::With<components::Player>>
        players,
    engine::Query<gridloom::maze::Maze, maze::components::MazeConfig, floor::components::Floor,
                  engine::Has<floor::components::FloorYTarget>,
                  engine::With<floor::components::CurrentFloor>>
        floors) {
    const auto floor = floors.single();
    if (!floor) {
        return;
    }
    const auto& [maze, config, number, floors_moving] = *floor;
    if (floors_moving) {
        return;
    }
    const auto& table = config.layout.is_flat_topped() ? kFlatTopped : kPointyTopped;
    const bool floor_key = keyboard->just_pressed(KeyCode::E);

    for (auto [target, position] : players) {
        if (target->target) {
            continue;
        }
        // E and a movement key together: the climb wins, and the player stays on the tile.
        if (floor_key &&
            vertical_transition::floor_change_request(config, number, position, *target)) {
            continue;
        }
        const std::optional<gridloom::maze::MazeTile> tile = maze.find(position.position);
        if (!tile) {
            continue;
        }
        const auto direction = direction_from_keys(*keyboard);
        if (!direction) {
            continue;
        }
        const Choice& choice = table[static_cast<std::size_t>(*direction)];
        const std::optional<HexDirection> chosen = choose(choice, tile->walls);
        if (!chosen) {
            continue;
        }
        target.write().target = gridloom::neighbour(position.position, *chosen);
    }
}

}  // namespace spirewalk::player::systems::input
