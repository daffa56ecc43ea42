// The maze model: board fill, lookup, wall removal and the text form of a tile.
#include "gridloom/maze.hpp"

#include <cstdint>
#include <ranges>
#include <string>

#include <gtest/gtest.h>

namespace {

using gridloom::HexCoord;
using gridloom::HexDirection;
using gridloom::maze::display_tile_position;
using gridloom::maze::Maze;
using gridloom::maze::MazeTile;
using gridloom::maze::MissingTile;
using gridloom::maze::remove_wall;
using gridloom::maze::WallSet;

// Standard algorithms and range-for visit the tiles.
static_assert(std::ranges::forward_range<Maze>);

TEST(WallSet, StartsClosedAndRemovesOneSideAtATime) {
    // One bit stands for each of the six sides, so a closed tile is 0x3F.
    WallSet walls;
    EXPECT_EQ(walls.bits(), 0x3F);
    EXPECT_TRUE(walls.remove(HexDirection(2)));
    EXPECT_FALSE(walls.contains(HexDirection(2)));
    EXPECT_TRUE(walls.contains(HexDirection(3)));
    // A second removal returns false, which lets a caller tell a wall it opened from one that was
    // already open.
    EXPECT_FALSE(walls.remove(HexDirection(2)));
    // Clearing bit 2 takes 0x04 from 0x3F and leaves 0x3B.
    EXPECT_EQ(walls.bits(), 0x3B);
    EXPECT_EQ(WallSet(0xFF).bits(), 0x3F) << "bits 6 and 7 always clear";
}

TEST(Maze, DefaultIsEmpty) {
    // A default maze has no tile at all, unlike a maze filled with radius 0, which holds the
    // centre.
    const Maze maze;
    EXPECT_TRUE(maze.empty());
    EXPECT_EQ(maze.size(), 0u);
    EXPECT_FALSE(maze.find(HexCoord{0, 0}));
    EXPECT_EQ(maze.begin(), maze.end());
}

TEST(Maze, FilledHoldsExactlyTheBoardAllClosed) {
    // The sizes follow 3r(r + 1) + 1, so radius 4 gives 3 * 4 * 5 + 1 = 61.
    const std::size_t expected[] = {1, 7, 19, 37, 61};
    for (std::uint16_t r = 0; r <= 4; ++r) {
        const Maze maze = Maze::filled(r);
        ASSERT_EQ(maze.size(), expected[r]) << "radius " << r;
        for (const MazeTile& tile : maze) {
            EXPECT_LE(tile.pos.length(), r);
            EXPECT_EQ(tile.walls.bits(), 0x3F);
            EXPECT_EQ(maze.find(tile.pos), tile) << "every tile's pos is its key";
        }
        // Every hexagon near the board is found exactly when it lies within the radius.
        for (std::int32_t x = -r - 2; x <= r + 2; ++x) {
            // The square reaches two steps past the board on each side and so includes its cut-off
            // corners. The radius is promoted to int before the minus, so -r is negative although
            // r is unsigned.
            for (std::int32_t y = -r - 2; y <= r + 2; ++y) {
                const HexCoord h{x, y};
                EXPECT_EQ(maze.contains(h), h.length() <= r) << x << "," << y;
            }
        }
    }
}

TEST(Maze, LookupFarOutsideFindsNothing) {
    const Maze maze = Maze::filled(3);
    constexpr std::int32_t big = 2147483647;
    // The first two have sums that leave 32 bits: wrapped, they would be -2 and 0 and look as if
    // they were on the board. The third sums to 0 and is outside by its coordinates. (4,-1) fails
    // on x alone, and (-2,-2) only on its sum of -4.
    for (const HexCoord h : {HexCoord{big, big}, HexCoord{-big - 1, -big - 1}, HexCoord{big, -big},
                             HexCoord{4, -1}, HexCoord{-2, -2}}) {
        EXPECT_FALSE(maze.find(h)) << h.x << "," << h.y;
    }
}

TEST(Maze, CopiesAreIndependent) {
    Maze original = Maze::filled(2);
    const Maze copy = original;
    // The wall is removed after the copy was taken, so storage shared between the two would show
    // in the copy's bits.
    ASSERT_TRUE(remove_wall(original, HexCoord{1, 0}, HexDirection(4)).value());
    EXPECT_EQ(copy.find(HexCoord{1, 0})->walls.bits(), 0x3F);
    EXPECT_NE(copy, original);
}

TEST(RemoveWall, ClearsTheBitOnceAndReportsWhetherItWasSet) {
    Maze maze = Maze::filled(1);
    const HexCoord at{0, -1};
    // Only bit 0 goes, so the tile ends at 0x3E however often the same wall is removed.
    const auto first = remove_wall(maze, at, HexDirection(0));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first.value());
    const auto second = remove_wall(maze, at, HexDirection(0));
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second.value());
    EXPECT_EQ(maze.find(at)->walls.bits(), 0x3E);
    // The tile across that side, (1,-1), keeps its own wall. Opening a passage therefore takes two
    // calls, one for each tile, or the two would disagree about their shared side.
    EXPECT_EQ(maze.find(neighbour(at, HexDirection(0)))->walls.bits(), 0x3F)
        << "only the one tile changes";
}

TEST(RemoveWall, MissingTileCarriesTheCoordinateAndChangesNothing) {
    Maze maze = Maze::filled(1);
    const Maze before = maze;
    // (2,0) is one step outside radius 1. The error carries the coordinate asked for, and the
    // comparison with the earlier copy shows that no other tile was changed in its place.
    const auto result = remove_wall(maze, HexCoord{2, 0}, HexDirection(3));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(std::get<MissingTile>(result.error()).pos, (HexCoord{2, 0}));
    EXPECT_EQ(to_string(result.error()), "MissingTile(2,0)");
    EXPECT_EQ(maze, before);
    Maze empty;
    EXPECT_FALSE(remove_wall(empty, HexCoord{0, 0}, HexDirection(0)).has_value())
        << "the empty maze has no tile at all";
}

TEST(DisplayTilePosition, WritesXCommaYInParentheses) {
    struct Case {
        HexCoord pos;
        const char* text;
    };
    // The last case uses both ends of the 32-bit range, where negating the smallest value in order
    // to print it would overflow.
    const Case cases[] = {{{0, -4}, "(0,-4)"},
                          {{-3, 12}, "(-3,12)"},
                          {{0, 0}, "(0,0)"},
                          {{-2147483647 - 1, 2147483647}, "(-2147483648,2147483647)"}};
    for (const Case& c : cases) {
        // The tile is given no walls, since the text depends on the position alone.
        EXPECT_EQ(display_tile_position(MazeTile{c.pos, WallSet(0)}), c.text);
    }
}

}  // namespace
