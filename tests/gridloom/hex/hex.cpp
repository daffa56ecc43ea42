// Hexagon coordinates and directions.
#include "gridloom/hex.hpp"

#include <cstdint>
#include <limits>
#include <unordered_set>

#include <gtest/gtest.h>

namespace {

using gridloom::all_directions;
using gridloom::HexCoord;
using gridloom::HexDirection;

TEST(HexDirection, OffsetsFollowTheNumbering) {
    // The x and y steps of directions 0 to 5, in turn; entries three apart are negatives of each
    // other, such as (1, 0) and (-1, 0).
    const HexCoord expected[] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};
    for (std::uint8_t i = 0; i < 6; ++i) {
        EXPECT_EQ(HexDirection(i).offset(), expected[i]) << "direction " << int{i};
        EXPECT_EQ(all_directions[i].index(), i);
    }
}

TEST(HexDirection, OppositeIsThreeOnAndUndoesTheOffset) {
    for (const HexDirection d : all_directions) {
        // The numbering wraps: direction 4 is opposite (4 + 3) % 6 = 1.
        EXPECT_EQ(d.opposite().index(), (d.index() + 3) % 6);
        EXPECT_EQ(d.opposite().offset(), -d.offset());
        EXPECT_EQ(d.opposite().opposite(), d);
        // One step out and one back from a cell away from the origin, with mixed signs.
        EXPECT_EQ(gridloom::neighbour(gridloom::neighbour(HexCoord{5, -2}, d), d.opposite()),
                  (HexCoord{5, -2}));
    }
}

TEST(HexCoord, LengthIsTheDistanceFromTheCentre) {
    struct Case {
        HexCoord h;
        // 64 bits wide, because the last case gives 2^32, which no 32-bit integer holds.
        std::int64_t length;
    };
    // With equal signs the coordinates add up, so (4, 1) is 5 away. With opposite signs the larger
    // one counts, so (-7, 3) is 7 away.
    const Case cases[] = {
        {{0, 0}, 0},
        {{1, 0}, 1},
        {{-1, 1}, 1},
        {{3, -3}, 3},
        {{4, 1}, 5},
        {{-3, -2}, 5},
        {{2, -2}, 2},
        {{-7, 3}, 7},
        {{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()},
         std::int64_t{1} << 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.h.length(), c.length) << c.h.x << "," << c.h.y;
    }
}

TEST(HexCoord, IsUsableAsAHashKey) {
    std::unordered_set<HexCoord> set;
    for (std::int32_t x = -20; x <= 20; ++x) {
        for (std::int32_t y = -20; y <= 20; ++y) {
            set.insert(HexCoord{x, y});
        }
    }
    // Each axis has 41 values from -20 to 20. A smaller set would mean that different cells
    // compare equal.
    EXPECT_EQ(set.size(), 41u * 41u);
    EXPECT_TRUE(set.contains(HexCoord{-20, 7}));
    EXPECT_FALSE(set.contains(HexCoord{21, 0}));
}

}  // namespace
