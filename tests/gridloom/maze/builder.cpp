// Building mazes from options: the errors, the main paths and the invariants of the result.
#include "gridloom/builder.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "perfect_maze.hpp"
#include <sys/resource.h>

namespace {

using gridloom::HexCoord;
using gridloom::maze::build_maze;
using gridloom::maze::Maze;
using gridloom::maze::MazeOptions;
using gridloom::maze::MissingRadius;
using gridloom::maze::OutOfMemory;
using gridloom::maze::StartOutsideMaze;
using gridloom_test::is_perfect_maze;

TEST(BuildMaze, WithoutARadiusFailsWhateverTheSeedAndStart) {
    // The last case also has a far-off start. Without a radius there is no board to hold it
    // against, so the missing radius is the error reported.
    const MazeOptions cases[] = {
        {},
        {.seed = 7},
        {.start = HexCoord{0, 0}},
        {.seed = 1, .start = HexCoord{100, 100}},
    };
    for (const MazeOptions& options : cases) {
        const auto result = build_maze(options);
        // The assertion has to stop the test here, since reading error() from a result that holds
        // a maze is undefined.
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(std::holds_alternative<MissingRadius>(result.error()));
        EXPECT_EQ(to_string(result.error()), "MissingRadius");
    }
}

TEST(BuildMaze, StartOffTheBoardFailsCarryingTheStart) {
    // For radius 2, (2,1) has both coordinates in range and fails only through x + y = 3. The last
    // start is the reverse: its sum is -1, so only the single coordinates put it outside, and the
    // magnitude of its y does not fit in 32 bits.
    const HexCoord outside[] = {{3, 0}, {2, 1}, {-3, 0}, {0, -3}, {2147483647, -2147483647 - 1}};
    for (const HexCoord start : outside) {
        const auto result = build_maze({.seed = 5, .start = start, .radius = 2});
        ASSERT_FALSE(result.has_value()) << start.x << "," << start.y;
        // std::get throws if the error is of another kind, so this line checks the alternative as
        // well as the coordinate.
        EXPECT_EQ(std::get<StartOutsideMaze>(result.error()).start, start);
    }
    EXPECT_EQ(to_string(build_maze({.start = HexCoord{3, 0}, .radius = 2}).error()),
              "StartOutsideMaze(3,0)");
}

TEST(BuildMaze, StartOnTheCornerOfTheBoardCarvesTheWholeBoard) {
    // A corner tile has only three neighbours on the board: (2,-2) touches (2,-1), (1,-1) and
    // (1,-2). The walk must cover the board without opening any of the other three sides.
    for (const HexCoord start : {HexCoord{2, -2}, HexCoord{-2, 2}, HexCoord{0, 2}}) {
        const auto result = build_maze({.seed = 11, .start = start, .radius = 2});
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(is_perfect_maze(*result, 2));
    }
    const auto rim = build_maze({.seed = 3, .start = HexCoord{4, -4}, .radius = 4});
    ASSERT_TRUE(rim.has_value());
    EXPECT_TRUE(is_perfect_maze(*rim, 4));
}

// The address space in use now, in bytes.
std::size_t address_space_in_use() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// Builds two boards past a cap on the address space: one whose board alone is too large
// (radius 65535: 13 GB), and one whose board and visited bits fit with 4 MiB to spare, which
// the carve's stack outgrows. 0 when each fails with OutOfMemory and a small board builds
// afterwards, as nothing of the failed builds is held.
int build_past_a_memory_cap() {
    constexpr std::size_t radius = 3000;
    constexpr std::size_t tiles = 3 * radius * (radius + 1) + 1;
    const std::size_t board_and_bits = tiles + tiles / 8 + (std::size_t{4} << 20);
    const rlim_t limit = address_space_in_use() + board_and_bits + (std::size_t{4} << 20);
    const rlimit cap{limit, limit};
    if (setrlimit(RLIMIT_AS, &cap) != 0) {
        return 3;
    }
    for (const std::uint16_t r : {std::uint16_t{65535}, static_cast<std::uint16_t>(radius)}) {
        const auto result = build_maze({.seed = 1, .radius = r});
        if (result.has_value() || !std::holds_alternative<OutOfMemory>(result.error()) ||
            to_string(result.error()) != "OutOfMemory") {
            return 1;
        }
    }
    return build_maze({.seed = 1, .radius = 300}).has_value() ? 0 : 2;
}

// Running out of memory is a returned error: the program carries on. In a child process with
// its address space capped; the address sanitizer's allocator aborts instead of throwing.
TEST(BuildMazeDeathTest, RunningOutOfMemoryIsAnErrorNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reports running out of memory as fatal";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(build_past_a_memory_cap()), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(BuildMaze, RadiusZeroIsOneClosedTile) {
    // The empty optional takes the unseeded path. One tile leaves no choice to make, so even that
    // result is fixed.
    for (const std::optional<std::uint64_t> seed :
         {std::optional<std::uint64_t>{0}, std::optional<std::uint64_t>{99},
          std::optional<std::uint64_t>{}}) {
        const auto result = build_maze({.seed = seed, .radius = 0});
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), 1u);
        EXPECT_EQ((*result->begin()).pos, (HexCoord{0, 0}));
        EXPECT_EQ((*result->begin()).walls.bits(), 0x3F);
    }
}

TEST(BuildMaze, RadiusOneOpensSixPairs) {
    // Seven tiles joined as a tree need six open pairs, and the checker does that count for each
    // seed.
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const auto result = build_maze({.seed = seed, .radius = 1});
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(is_perfect_maze(*result, 1)) << "seed " << seed;
    }
}

TEST(BuildMaze, EveryBuildIsAPerfectMaze) {
    // The largest radius here gives 3 * 77 * 78 + 1 = 18019 tiles, built once for each seed.
    for (std::uint16_t radius : {2, 3, 4, 5, 8, 13, 21, 40, 77}) {
        for (std::uint64_t seed : {0ull, 1ull, 0x9E3779B97F4A7C15ull, ~0ull}) {
            const auto result = build_maze({.seed = seed, .radius = radius});
            ASSERT_TRUE(result.has_value());
            ASSERT_TRUE(is_perfect_maze(*result, radius))
                << "radius " << radius << " seed " << seed;
        }
    }
}

TEST(BuildMaze, UnseededBuildsArePerfectAndDiffer) {
    const auto first = build_maze({.radius = 10});
    const auto second = build_maze({.radius = 10});
    // Both results are dereferenced below, so both must hold a maze first.
    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_TRUE(is_perfect_maze(*first, 10));
    EXPECT_TRUE(is_perfect_maze(*second, 10));
    // 331 tiles: two equal mazes from an unseeded generator would mean a fixed seed.
    EXPECT_NE(*first, *second);
}

TEST(BuildMaze, SameOptionsGiveTheSameMaze) {
    const MazeOptions options{.seed = 424242, .start = HexCoord{-3, 5}, .radius = 9};
    const auto first = build_maze(options);
    const auto second = build_maze(options);
    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_EQ(*first, *second);
    // These two builds change one option each, the seed by one and the start by one step, so an
    // option that was ignored would leave the mazes equal.
    EXPECT_NE(*first, *build_maze({.seed = 424243, .start = HexCoord{-3, 5}, .radius = 9}));
    EXPECT_NE(*first, *build_maze({.seed = 424242, .start = HexCoord{-3, 4}, .radius = 9}));
}

TEST(BuildMaze, IsSafeToCallFromSeveralThreadsAtOnce) {
    // The reference maze is built before any thread starts, so it cannot be affected by the
    // concurrent builds.
    const Maze expected = *build_maze({.seed = 77, .radius = 60});
    // The vector has its full size before the threads start and is not resized, so the references
    // they hold stay valid and each thread writes only its own element.
    std::vector<Maze> results(8);
    std::vector<std::thread> threads;
    for (Maze& result : results) {
        threads.emplace_back([&result] {
            build_maze({.radius = 20});  // the unseeded path runs beside the seeded one
            result = *build_maze({.seed = 77, .radius = 60});
        });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the comparison because it makes the threads' writes visible here,
        // and because a joinable std::thread ends the program when destroyed.
        thread.join();
    }
    for (const Maze& result : results) {
        EXPECT_EQ(result, expected);
    }
}

}  // namespace
