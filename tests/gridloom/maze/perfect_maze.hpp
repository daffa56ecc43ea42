// Checks that a maze is a perfect maze over the whole hexagon board of a radius.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "gridloom/maze.hpp"

namespace gridloom_test {

// Every tile of the board once, at its key; walls agree across every shared side; the rim
// stays closed; the open sides form a spanning tree.
::testing::AssertionResult is_perfect_maze(const gridloom::maze::Maze& maze, std::uint16_t radius);

}  // namespace gridloom_test
