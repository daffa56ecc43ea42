// Finding the way through a floor's maze and the keys that take each step, for players driven
// by a test: the first step of the shortest way to a tile, and the key pair of a direction.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/input/key_code.hpp"
#include "gridloom/hex.hpp"
#include "gridloom/maze.hpp"

namespace test_support {

// The direction of the first step from `from` toward `to` through open sides; none when `from`
// is `to` or no way leads there.
inline std::optional<gridloom::HexDirection> first_step(const gridloom::maze::Maze& maze,
                                                        gridloom::HexCoord from,
                                                        gridloom::HexCoord to) {
    if (from == to || !maze.contains(from) || !maze.contains(to)) {
        return std::nullopt;
    }
    // Searched from the goal, so each tile remembers the step that leads one tile closer.
    std::unordered_map<gridloom::HexCoord, gridloom::HexDirection> toward_goal;
    std::deque<gridloom::HexCoord> frontier{to};
    toward_goal.emplace(to, gridloom::HexDirection(0));
    while (!frontier.empty()) {
        const gridloom::HexCoord here = frontier.front();
        frontier.pop_front();
        const gridloom::maze::WallSet walls = maze.find(here)->walls;
        for (gridloom::HexDirection direction : gridloom::all_directions) {
            if (walls.contains(direction)) {
                continue;
            }
            const gridloom::HexCoord next = gridloom::neighbour(here, direction);
            if (!maze.contains(next) || !toward_goal.emplace(next, direction.opposite()).second) {
                continue;
            }
            if (next == from) {
                return direction.opposite();
            }
            frontier.push_back(next);
        }
    }
    return std::nullopt;
}

// The keys that walk toward `direction` whenever that side is open: the pair for a diagonal,
// the single key whose straight direction it is otherwise.
inline std::vector<engine::KeyCode> keys_toward(gridloom::HexDirection direction,
                                                bool flat_topped) {
    using engine::KeyCode;
    if (flat_topped) {
        switch (direction.index()) {
            case 0:
                return {KeyCode::S, KeyCode::D};
            case 1:
                return {KeyCode::D};
            case 2:
                return {KeyCode::W, KeyCode::D};
            case 3:
                return {KeyCode::W, KeyCode::A};
            case 4:
                return {KeyCode::A};
            default:
                return {KeyCode::S, KeyCode::A};
        }
    }
    switch (direction.index()) {
        case 0:
            return {KeyCode::S};
        case 1:
            return {KeyCode::S, KeyCode::D};
        case 2:
            return {KeyCode::W, KeyCode::D};
        case 3:
            return {KeyCode::W};
        case 4:
            return {KeyCode::W, KeyCode::A};
        default:
            return {KeyCode::S, KeyCode::A};
    }
}

// The open sides of a tile, in direction order.
inline std::vector<gridloom::HexDirection> open_sides(const gridloom::maze::Maze& maze,
                                                      gridloom::HexCoord hex) {
    std::vector<gridloom::HexDirection> open;
    if (const auto tile = maze.find(hex)) {
        for (gridloom::HexDirection direction : gridloom::all_directions) {
            if (!tile->walls.contains(direction)) {
                open.push_back(direction);
            }
        }
    }
    return open;
}

}  // namespace test_support
