// The depth-first carve: its shuffle, its use of the word stream and pinned seeded mazes.
#include "gridloom/backtracking.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "gridloom/builder.hpp"

#include "perfect_maze.hpp"
#include <pthread.h>

namespace {

using gridloom::HexCoord;
using gridloom::HexDirection;
using gridloom::maze::build_maze;
using gridloom::maze::Maze;
using gridloom::maze::Walk;
using gridloom::rng::SeededRng;
using gridloom_test::is_perfect_maze;

// The walls of every board tile, looked up by coordinate in fill order, hashed with FNV-1a.
std::uint64_t wall_hash(const Maze& maze, std::int32_t r) {
    // The running value starts at the FNV-1a offset basis, so a board of one closed tile still
    // hashes through a single round, with 0x3F as its only input.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::int32_t x = -r; x <= r; ++x) {
        // A tile is on the board when x, y and x + y all lie within -r to r, and these bounds fold
        // the limit on x + y into the range of y. With r = 1 and x = -1, y runs from max(-1, 0) =
        // 0 to min(1, 2) = 1, which gives (-1,0) and (-1,1).
        for (std::int32_t y = std::max(-r, -x - r); y <= std::min(r, r - x); ++y) {
            // The lookup is dereferenced unchecked, so r must not exceed the radius the maze was
            // filled with. The order of visits is part of the hash: changing either loop would
            // change the pinned values below.
            hash = (hash ^ maze.find(HexCoord{x, y})->walls.bits()) * 0x100000001b3ull;
        }
    }
    return hash;
}

// Skips `count` words of a fresh stream and returns the one after them.
std::uint32_t word_after(std::uint64_t seed, std::size_t count) {
    // The generator is built anew on each call, so `count` is an absolute position in the seed's
    // stream, and a count of zero returns its first word.
    SeededRng rng(seed);
    for (std::size_t i = 0; i < count; ++i) {
        rng.next_u32();
    }
    return rng.next_u32();
}

TEST(ShuffleDirections, GivesThePinnedPermutationsAndTakesExactlyItsDraws) {
    struct Case {
        std::uint64_t seed;
        std::array<std::uint8_t, 6> order;
        std::size_t words;  // rejected words included
    };
    // A shuffle of six makes five draws, with bounds 6 down to 2. Eight words for seed 0 therefore
    // include three rejected ones, and eleven for seed 3 include six.
    const Case cases[] = {{0, {3, 1, 2, 0, 5, 4}, 8}, {3, {1, 4, 5, 2, 3, 0}, 11}};
    for (const Case& c : cases) {
        SeededRng rng(c.seed);
        const auto order = gridloom::maze::shuffle_directions(rng);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(order[i].index(), c.order[i]) << "seed " << c.seed << " position " << i;
        }
        // The generator has no position to read, so its next word is compared with the one at the
        // expected position. One word too many or too few would show here even if the permutation
        // were right.
        EXPECT_EQ(rng.next_u32(), word_after(c.seed, c.words));
    }
}

TEST(ShuffleDirections, MatchesFisherYatesFromTheEndWordForWord) {
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
        // Both generators start from the same seed and run on through all twenty shuffles, so a
        // difference in words used by one shuffle would also disturb the ones after it.
        SeededRng rng(seed);
        SeededRng twin(seed);
        for (int shuffle = 0; shuffle < 20; ++shuffle) {
            std::array<std::uint8_t, 6> expected{0, 1, 2, 3, 4, 5};
            // The loop ends at 1 because position 0 has nothing left to swap with, which also
            // keeps the unsigned index from wrapping below zero.
            for (std::uint32_t i = 5; i >= 1; --i) {
                // The draw gives an index from 0 to i inclusive, so an element may be swapped with
                // itself and stay in place.
                std::swap(expected[i], expected[gridloom::rng::draw_below(twin, i + 1)]);
            }
            const auto order = gridloom::maze::shuffle_directions(rng);
            for (std::size_t p = 0; p < 6; ++p) {
                ASSERT_EQ(order[p].index(), expected[p])
                    << "seed " << seed << " shuffle " << shuffle;
            }
        }
        ASSERT_EQ(rng.next_u32(), twin.next_u32()) << "seed " << seed << ": words out of step";
    }
}

TEST(Walk, RadiusZeroDrawsOneShuffleAndOpensNothing) {
    Maze maze = Maze::filled(0);
    SeededRng rng(0);
    Walk walk(maze, rng);
    ASSERT_TRUE(walk.carve_from(HexCoord{0, 0}));
    walk.run();
    // All six neighbours of the lone tile are off the board, so the six wall bits stay set
    // although a shuffle was drawn for it.
    EXPECT_EQ(maze.find(HexCoord{0, 0})->walls.bits(), 0x3F);
    EXPECT_TRUE(walk.visited(HexCoord{0, 0}));
    // Seed 0's first shuffle takes eight words, three of them rejected.
    EXPECT_EQ(rng.next_u32(), word_after(0, 8));
}

TEST(Walk, VisitsEveryTileAndConsumesAPinnedNumberOfWords) {
    Maze maze = Maze::filled(4);
    SeededRng rng(99);
    Walk walk(maze, rng);
    // The start is a corner of the radius 4 board, so the walk has to reach the opposite side from
    // the rim.
    ASSERT_TRUE(walk.carve_from(HexCoord{4, -4}));
    walk.run();
    for (const auto& tile : maze) {
        EXPECT_TRUE(walk.visited(tile.pos));
    }
    // A coordinate past the rim is answered with false, so the query needs no bounds check by its
    // caller.
    EXPECT_FALSE(walk.visited(HexCoord{5, 0}));
    EXPECT_TRUE(gridloom_test::is_perfect_maze(maze, 4));
    EXPECT_EQ(rng.next_u32(), word_after(99, 489));
}

TEST(Walk, ASecondStartIsWalkedToTheEndThenTheWalkReturnsToTheFirst) {
    // The second start walks every tile it can reach; the first, entered but never left, stays
    // closed; the walk then returns to it and ends there.
    Maze maze = Maze::filled(5);
    SeededRng rng(31);
    Walk walk(maze, rng);
    ASSERT_TRUE(walk.carve_from(HexCoord{-5, 0}));
    ASSERT_TRUE(walk.carve_from(HexCoord{5, 0}));
    EXPECT_FALSE(walk.carve_from(HexCoord{6, 0}));
    walk.run();
    std::size_t open_sides = 0;
    for (const auto& tile : maze) {
        EXPECT_TRUE(walk.visited(tile.pos)) << tile.pos.x << "," << tile.pos.y;
        open_sides += 6 - static_cast<std::size_t>(std::popcount(tile.walls.bits()));
    }
    EXPECT_EQ(maze.find(HexCoord{-5, 0})->walls.bits(), 0x3F);
    // A tree over every tile but the first start: one passage fewer than tiles less one.
    EXPECT_EQ(open_sides, 2 * (maze.size() - 2));
}

TEST(GenerateBacktracking, StartWithoutATileCarvesNothing) {
    Maze maze = Maze::filled(3);
    const Maze before = maze;
    // (4,0) lies one step outside radius 3. The call reports no error, so the unchanged maze is
    // the only sign that nothing was carved.
    gridloom::maze::generate_backtracking(maze, HexCoord{4, 0}, 1);
    EXPECT_EQ(maze, before) << "no wall may open toward a tile that does not exist";
    Maze empty;
    gridloom::maze::generate_backtracking(empty, HexCoord{0, 0}, 1);
    EXPECT_TRUE(empty.empty());
}

TEST(GenerateBacktracking, ContinuesTheWalkFromAnAlreadyCarvedMaze) {
    // The walk's choices follow its own visited set, not the walls it finds: a second carve
    // with the same seed and start retraces the first and leaves the maze as it was.
    Maze once = Maze::filled(6);
    gridloom::maze::generate_backtracking(once, HexCoord{0, 0}, 5);
    Maze twice = once;
    // This call builds its own generator from seed 5 and so sees the same words again. Removing a
    // wall that is already gone changes nothing, which is why the retraced walk has no effect.
    gridloom::maze::generate_backtracking(twice, HexCoord{0, 0}, 5);
    EXPECT_EQ(once, twice);
}

// Any change to the word stream, the draw, the shuffle or the walk order changes these.
TEST(SeededMazes, WallsArePinned) {
    struct Case {
        std::uint16_t radius;
        HexCoord start;
        std::uint64_t seed;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, {0, 0}, 0, 0xaf63b24c8601a52eull},
        {1, {0, 0}, 1, 0x206eb811b464705bull},
        {2, {2, -2}, 7, 0x65034c9a1c2e0413ull},
        {4, {4, -4}, 99, 0x693842c7b75c0e22ull},
        {4, {0, 0}, 12345, 0x511d012aa1a82d9dull},
        {30, {-5, 17}, 987654321, 0x72df6adf99c5ed5eull},
        {100, {0, 0}, 18446744073709551615ull, 0x14244a8aebb6efd6ull},
        {258, {0, 0}, 2024, 0xf1106e715e6e8a62ull},
        // Deep enough that the walk's stack spans several of its blocks.
        {600, {0, 0}, 2024, 0xe7385f250807971eull},
    };
    for (const Case& c : cases) {
        const auto maze = build_maze({.seed = c.seed, .start = c.start, .radius = c.radius});
        ASSERT_TRUE(maze.has_value());
        EXPECT_EQ(wall_hash(*maze, c.radius), c.hash) << "radius " << c.radius;
    }
}

TEST(SeededMazes, RadiusOneWallsArePinnedTileByTile) {
    const auto maze = build_maze({.seed = 1, .radius = 1});
    ASSERT_TRUE(maze.has_value());
    struct Expected {
        HexCoord pos;
        std::uint8_t walls;
    };
    // A clear bit is an open side. The centre's 0x3e has bit 0 clear and opens toward (1,0), whose
    // 0x27 has the opposite bit 3 clear. The seven values hold twelve clear bits among their low
    // six, which is six open pairs.
    const Expected expected[] = {{{-1, 0}, 0x1d}, {{-1, 1}, 0x2e}, {{0, -1}, 0x3a}, {{0, 0}, 0x3e},
                                 {{0, 1}, 0x37},  {{1, -1}, 0x35}, {{1, 0}, 0x27}};
    for (const Expected& e : expected) {
        EXPECT_EQ(maze->find(e.pos)->walls.bits(), e.walls) << e.pos.x << "," << e.pos.y;
    }
}

// The largest board in play, carved on a thread whose whole stack is 64 KiB.
TEST(SeededMazes, LargestBoardCarvesInASmallStack) {
    // The thread writes its results here, and the test reads them only after the join.
    struct Job {
        std::uint64_t hash = 0;
        bool perfect = false;
    } job;
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attr,
        [](void* arg) -> void* {
            auto* j = static_cast<Job*>(arg);
            // No start is given, yet the hash must equal the pinned one for a start at (0,0), so
            // this also holds the default start in place. With 200467 tiles, even one byte of
            // stack per tile would overflow 64 KiB.
            const auto maze = build_maze({.seed = 2024, .radius = 258});
            if (maze.has_value()) {
                j->hash = wall_hash(*maze, 258);
                // The flag records only the tile count, 3 * 258 * 259 + 1 = 200467; the walls are
                // covered by the hash.
                j->perfect = maze->size() == 200467;
            }
            return nullptr;
        },
        &job);
    // The attributes are needed only while the thread is created, and destroying them before the
    // check releases them when creation failed too.
    pthread_attr_destroy(&attr);
    // pthread_create returns its error number instead of setting errno, so that value goes to
    // strerror.
    ASSERT_EQ(created, 0) << std::strerror(created);
    // `job` lives on this function's stack, so the thread must have ended before the test goes on.
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    EXPECT_TRUE(job.perfect);
    EXPECT_EQ(job.hash, 0xf1106e715e6e8a62ull);
}

}  // namespace
