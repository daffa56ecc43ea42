// Hexagon-to-world conversion, the random choice of tiles and seeds, and the floor-root marker.
#include "src/maze/components.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "engine/ecs/world.hpp"
#include "gridloom/rng.hpp"

using gridloom::HexCoord;
using spirewalk::maze::components::GridLayout;
using spirewalk::maze::components::hex_to_world;
using spirewalk::maze::components::MazeConfig;

namespace {

// One row of the conversion table. The name also becomes the suffix of the test's name, so it must
// be unique and hold just letters, digits and underscores.
struct WorldCase {
    const char* name;
    GridLayout layout;
    HexCoord hex;
    float x;
    float z;
};

// Googletest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const WorldCase& c, std::ostream* out) {
    *out << c.name;
}

// Applies one change to a default layout, so each case spells out just what differs. The lambdas
// passed in must not capture, since they convert to a plain function pointer.
GridLayout layout_with(void (*change)(GridLayout&)) {
    GridLayout layout;
    change(layout);
    return layout;
}

class HexToWorld : public ::testing::TestWithParam<WorldCase> {};

}  // namespace

// Exact in single precision: the rounding is part of the conversion (one fused multiply-add
// onto a rounded product), and floors line up with the player only if every caller agrees.
TEST_P(HexToWorld, GivesTheCentre) {
    const WorldCase& c = GetParam();
    const auto [x, z] = hex_to_world(c.layout, c.hex);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(z, c.z);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HexToWorld,
    ::testing::Values(
        WorldCase{"centre_is_origin", GridLayout{}, {0, 0}, 0.0f, 0.0f},
        WorldCase{"centre_with_offset_origin",
                  layout_with([](GridLayout& l) { l.origin[0] = 3.0f, l.origin[1] = -2.0f; }),
                  {0, 0},
                  3.0f,
                  -2.0f},
        WorldCase{"direction_0", GridLayout{}, {1, 0}, 9.0f, -5.19615221f},
        WorldCase{"direction_1", GridLayout{}, {0, 1}, 0.0f, -10.3923044f},
        WorldCase{"direction_2", GridLayout{}, {-1, 1}, -9.0f, -5.19615221f},
        WorldCase{"direction_3", GridLayout{}, {-1, 0}, -9.0f, 5.19615221f},
        WorldCase{"direction_4", GridLayout{}, {0, -1}, 0.0f, 10.3923044f},
        WorldCase{"direction_5", GridLayout{}, {1, -1}, 9.0f, 5.19615221f},
        WorldCase{"far_tile", GridLayout{}, {2, -3}, 18.0f, 20.7846069f},
        WorldCase{"flip_y_keeps_z",
                  layout_with([](GridLayout& l) { l.flip_y = true; }),
                  {1, 0},
                  9.0f,
                  5.19615221f},
        WorldCase{"flip_x_negates_x",
                  layout_with([](GridLayout& l) { l.flip_x = true; }),
                  {1, 0},
                  -9.0f,
                  -5.19615221f},
        WorldCase{"flip_then_origin",
                  layout_with([](GridLayout& l) { l.flip_x = true, l.origin[0] = 1.0f; }),
                  {1, 0},
                  -8.0f,
                  -5.19615221f},
        WorldCase{"pointy_unit_size",
                  layout_with([](GridLayout& l) {
                      l.orientation = 0, l.tile_size[0] = 1.0f, l.tile_size[1] = 1.0f;
                  }),
                  {1, 0},
                  1.73205078f,
                  0.0f},
        WorldCase{"pointy_unit_size_y",
                  layout_with([](GridLayout& l) {
                      l.orientation = 0, l.tile_size[0] = 1.0f, l.tile_size[1] = 1.0f;
                  }),
                  {0, 1},
                  0.866025388f,
                  -1.5f},
        // Where the fused multiply-add and two separate roundings part by one unit in the last
        // place.
        WorldCase{"fused_flat", GridLayout{}, {-3, 1}, -27.0f, 5.19615221f},
        WorldCase{"fused_pointy",
                  layout_with([](GridLayout& l) { l.orientation = 0; }),
                  {-3, 2},
                  -20.7846088f,
                  -18.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RandomHexInRadius, StaysWithinTheRadiusAvoidsTheGivenTileAndReachesEveryOther) {
    // The seed differs from run to run, so it goes into the failure messages; with it a failing
    // sequence can be drawn again.
    auto [seed, rng] = spirewalk::maze::components::seeded_rng();
    std::set<std::pair<int, int>> seen;
    // Spread evenly, 20000 draws hit each of the 60 allowed tiles about 333 times, so a tile that
    // is never seen points to a fault in the choice and not to bad luck.
    for (int i = 0; i < 20000; ++i) {
        const HexCoord hex =
            spirewalk::maze::components::random_hex_in_radius(rng, 4, HexCoord{0, 0});
        ASSERT_LE(hex.length(), 4) << hex.x << "," << hex.y << " seed " << seed;
        ASSERT_NE(hex, (HexCoord{0, 0})) << "seed " << seed;
        seen.insert({hex.x, hex.y});
    }
    // 61 tiles within distance 4, less the avoided one.
    EXPECT_EQ(seen.size(), 60u);
}

TEST(RandomHexInRadius, SameSeedSameTiles) {
    gridloom::rng::SeededRng a(42);
    gridloom::rng::SeededRng b(42);
    for (int i = 0; i < 50; ++i) {
        // Both generators advance once per round. If one call consumed a different number of
        // draws, the two would fall out of step and later rounds would differ. No tile is avoided
        // in this form of the call.
        EXPECT_EQ(spirewalk::maze::components::random_hex_in_radius(a, 6),
                  spirewalk::maze::components::random_hex_in_radius(b, 6));
    }
}

// The first words of seed 0 (pinned with the generator itself) decide these draws: x from
// draw_below(2R + 1), then y within its column, every rejected word consumed, and a full
// redraw when the avoided tile comes up. The next word shows how many were used.
TEST(RandomHexInRadius, PinnedToItsDraws) {
    const struct {
        const char* name;
        std::uint16_t radius;
        std::optional<HexCoord> avoid;
        HexCoord result;
        std::uint32_t next_word;
    } cases[] = {
        {"radius_4", 4, std::nullopt, {3, 0}, 0x8e27697bu},
        {"radius_4_redrawn_off_the_avoided_tile", 4, HexCoord{3, 0}, {3, -4}, 0xabe5f6d0u},
        {"radius_1_redrawn", 1, HexCoord{1, 0}, {0, 1}, 0xcf310a16u},
        {"radius_6_with_a_rejected_word", 6, std::nullopt, {4, 1}, 0x069dc102u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gridloom::rng::SeededRng rng(0);
        EXPECT_EQ(spirewalk::maze::components::random_hex_in_radius(rng, c.radius, c.avoid),
                  c.result);
        EXPECT_EQ(rng.next_u32(), c.next_word);
    }
}

namespace {

// Calls `f` while the calling thread's generator is a generator of seed 0, then puts the
// thread's own back; `thread_next` is the word the thread would have given next.
template <class F>
auto with_thread_seed_0(F f, std::uint32_t& thread_next) {
    gridloom::rng::SeededRng& thread = gridloom::rng::thread_rng();
    const gridloom::rng::SeededRng saved = thread;
    thread = gridloom::rng::SeededRng(0);
    auto result = f();
    thread_next = thread.next_u32();
    thread = saved;
    return result;
}

}  // namespace

// The seed is the calling thread's next 64-bit draw (two words, low first); start, then end,
// come from a generator of that seed at its first word.
TEST(MazeConfigDefault, TakesItsSeedFromTheThreadAndItsTilesFromThatSeed) {
    std::uint32_t thread_next = 0;
    const MazeConfig config = with_thread_seed_0([] { return MazeConfig(); }, thread_next);
    EXPECT_EQ(config.seed, 0xbb2a3fb2'cd2c6f7full);
    EXPECT_EQ(thread_next, 0x8e27697bu);
    EXPECT_EQ(config.start_pos, (HexCoord{4, -1}));
    EXPECT_EQ(config.end_pos, (HexCoord{-1, 4}));

    auto [seed, rng] = with_thread_seed_0(spirewalk::maze::components::seeded_rng, thread_next);
    EXPECT_EQ(seed, 0xbb2a3fb2'cd2c6f7full);
    EXPECT_EQ(thread_next, 0x8e27697bu);
    EXPECT_EQ(rng.next_u32(), 0xef1e1ed4u) << "the generator starts at its first word";
}

TEST(MazeConfigDefault, IsAFreshFirstFloor) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 500; ++i) {
        // The configuration is built inside the loop because default construction is what draws
        // the seed and the two tiles.
        const MazeConfig config;
        EXPECT_EQ(config.radius, 4);
        EXPECT_NE(config.start_pos, config.end_pos);
        EXPECT_LE(config.start_pos.length(), 4);
        EXPECT_LE(config.end_pos.length(), 4);
        EXPECT_EQ(config.layout, GridLayout{});
        seeds.insert(config.seed);
    }
    // The bound leaves room for a few repeats among the 500 instead of demanding that all differ.
    EXPECT_GT(seeds.size(), 490u) << "each configuration draws a fresh seed";
    const GridLayout layout;
    EXPECT_EQ(layout.origin[0], 0.0f);
    EXPECT_EQ(layout.origin[1], 0.0f);
    EXPECT_EQ(layout.tile_size[0], 6.0f);
    EXPECT_EQ(layout.tile_size[1], 6.0f);
    EXPECT_EQ(layout.orientation, 1);
    EXPECT_FALSE(layout.flip_x);
    EXPECT_FALSE(layout.flip_y);
}

// Spawning the marker alone must bring the other components with it. The maze starts empty, so
// having a Maze component does not mean that a floor has been generated.
TEST(HexMaze, AloneGetsARandomConfigurationFloorOneAndAnEmptyMaze) {
    engine::World world;
    const engine::Entity root = world.spawn(spirewalk::maze::components::HexMaze{});
    // Each presence check is an ASSERT because the lines after it dereference the pointer that
    // get() returns.
    ASSERT_TRUE(world.has<MazeConfig>(root));
    EXPECT_EQ(world.get<MazeConfig>(root)->radius, 4);
    EXPECT_NE(world.get<MazeConfig>(root)->start_pos, world.get<MazeConfig>(root)->end_pos);
    ASSERT_TRUE(world.has<spirewalk::floor::components::Floor>(root));
    EXPECT_EQ(world.get<spirewalk::floor::components::Floor>(root)->number, 1);
    ASSERT_TRUE(world.has<gridloom::maze::Maze>(root));
    EXPECT_TRUE(world.get<gridloom::maze::Maze>(root)->empty());
}
