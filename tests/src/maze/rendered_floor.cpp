// The first floor as the player sees it: the whole game drawn by the real renderer, the frame
// read back and compared with where the floor's tiles and walls project through the camera.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/screenshot.hpp"
#include "gridloom/hex.hpp"

#include "src/maze/resources.hpp"
#include "src/screens/screen.hpp"
#include "tests/common/rendered_game.hpp"

namespace {

using test_support::ColourRegion;
using test_support::Rgba;

// Slack in pixels between a projected box and the pixels drawn for it, to absorb rounding at the
// edges.
constexpr int kMargin = 2;

// The box is given as its smallest and its largest corner, in pixels. The margin widens it on each
// side, and points exactly on the widened edge count as inside.
bool inside(glm::vec2 point, std::pair<glm::vec2, glm::vec2> box, float margin = kMargin) {
    return point.x >= box.first.x - margin && point.x <= box.second.x + margin &&
           point.y >= box.first.y - margin && point.y <= box.second.y + margin;
}

// Judges by the brightest channel, so a strongly coloured pixel is not taken for a wall: (0, 0,
// 200) is not dark, (79, 79, 79) is.
bool is_dark(Rgba p) {
    return std::max({p[0], p[1], p[2]}) < 80;
}

// Whether any pixel of the 3 x 3 block around `at` is dark.
bool dark_near(const engine::Screenshot& shot, glm::vec2 at) {
    // Truncation picks the pixel that contains the point. The block is not clamped to the frame,
    // so the point must lie at least one pixel inside it.
    const int cx = static_cast<int>(at.x);
    const int cy = static_cast<int>(at.y);
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            if (is_dark(shot.pixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)))) {
                return true;
            }
        }
    }
    return false;
}

// SetUp plays up to the first floor, takes one frame and measures the floor on it. The tests then
// compare that frame with positions projected from the same game, so the game must not advance
// between the two.
class RenderedFloor : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test reads a frame
        // that was never taken.
        ASSERT_TRUE(game.reach_title()) << "the title screen never showed";
        ASSERT_TRUE(game.start_run()) << "the first floor and the player were not placed";
        shot = game.frame();
        // Saved before anything is judged, so the picture is there to look at when a test fails.
        test_support::save_artifact(shot, "floor1.png");
        // Starts inside out, with the smallest corner at the far end of the frame and the largest
        // at zero, so that the first tile replaces both and later tiles can just widen the box.
        floor_box = {{static_cast<float>(shot.width), static_cast<float>(shot.height)}, {0, 0}};
        for (const gridloom::maze::MazeTile tile : game.floor_maze()) {
            const auto box = game.tile_box(*game.tile_at(tile.pos), shot.width, shot.height);
            floor_box.first = glm::min(floor_box.first, box.first);
            floor_box.second = glm::max(floor_box.second, box.second);
        }
    }

    std::pair<glm::vec2, glm::vec2> box_of(gridloom::HexCoord hex) {
        const auto tile = game.tile_at(hex);
        EXPECT_TRUE(tile) << "no tile at " << hex.x << "," << hex.y;
        return game.tile_box(*tile, shot.width, shot.height);
    }

    // Where the capsule can show: half as wide as a tile, its middle (its centre) well above
    // the tile's top face.
    std::pair<glm::vec2, glm::vec2> player_box() {
        // Derived from the configured hexagon size, so the box follows the tiles if their size
        // changes.
        const float size =
            game.world().resource<spirewalk::maze::resources::GlobalMazeConfig>().hex_size;
        return game.world_box(game.player_position(), {0.5f * size, 1.5f * size, 0.5f * size},
                              shot.width, shot.height);
    }

    // Every pixel of `colour` lies inside `box`.
    void expect_all_inside(const engine::Screenshot& frame, Rgba colour,
                           std::pair<glm::vec2, glm::vec2> box, const char* what) {
        // Testing the two extreme corners is enough, since each matching pixel lies between them.
        // Whether enough pixels matched is a separate question, which the callers answer by
        // checking the count.
        const ColourRegion region = test_support::find_colour(frame, colour);
        EXPECT_TRUE(inside(region.min, box) && inside(region.max, box))
            << what << " pixels span (" << region.min.x << "," << region.min.y << ")-("
            << region.max.x << "," << region.max.y << "), outside (" << box.first.x << ","
            << box.first.y << ")-(" << box.second.x << "," << box.second.y << ")";
    }

    test_support::RenderedGame game;
    engine::Screenshot shot;
    std::pair<glm::vec2, glm::vec2> floor_box;
};

TEST_F(RenderedFloor, TheFloorGlowsWhiteInTheMiddleOverTheBackground) {
    // The pixel counts used as thresholds in these tests hold for this frame size, so another size
    // must stop the test here.
    ASSERT_EQ(shot.width, 1280u);
    ASSERT_EQ(shot.height, 720u);
    for (const auto& [x, y] : {std::pair{0u, 0u},
                               {shot.width - 1, 0u},
                               {0u, shot.height - 1},
                               {shot.width - 1, shot.height - 1}}) {
        EXPECT_EQ(shot.pixel(x, y), test_support::kBackground)
            << "corner " << x << "," << y << " is " << test_support::describe(shot.pixel(x, y));
    }
    // The camera looks at the floor's centre.
    const glm::vec2 centre = (floor_box.first + floor_box.second) * 0.5f;
    // The slack is 64 pixels across (5% of 1280) and 72 down (10% of 720).
    EXPECT_NEAR(centre.x, shot.width / 2.0f, shot.width * 0.05f);
    EXPECT_NEAR(centre.y, shot.height / 2.0f, shot.height * 0.1f);

    const ColourRegion white = test_support::find_colour(shot, test_support::kPlainTile, 0);
    const float floor_area =
        (floor_box.second.x - floor_box.first.x) * (floor_box.second.y - floor_box.first.y);
    // A hexagon fills three quarters of its box; the walls and the marked tiles take some.
    EXPECT_GT(white.count, static_cast<std::size_t>(floor_area * 0.4f));
    expect_all_inside(shot, test_support::kPlainTile, floor_box, "white");
    const ColourRegion walls = test_support::find_colour(shot, test_support::kWallColour);
    EXPECT_GT(walls.count, 1000u);
    expect_all_inside(shot, test_support::kWallColour, floor_box, "wall");
}

TEST_F(RenderedFloor, TheStartAndEndTilesShowInTheirColoursWhereTheyProject) {
    const auto& config = game.floor_config();
    const auto start_box = box_of(config.start_pos);
    const auto end_box = box_of(config.end_pos);

    // The player stands on the start tile and hides part of it.
    const ColourRegion start = test_support::find_colour(shot, test_support::kStartTile);
    EXPECT_GT(start.count, 50u);
    expect_all_inside(shot, test_support::kStartTile, start_box, "start tile");

    const ColourRegion end = test_support::find_colour(shot, test_support::kEndTile);
    EXPECT_GT(end.count, 200u);
    expect_all_inside(shot, test_support::kEndTile, end_box, "end tile");
    // The region check bounds where the colour may appear; this one demands it at a definite spot.
    // The middle of the top face is a good place to look, because walls stand near the edges and
    // the player is on another tile.
    const auto end_centre =
        game.project(game.tile_top(*game.tile_at(config.end_pos)), shot.width, shot.height);
    ASSERT_TRUE(end_centre);
    const Rgba at_end = shot.pixel(static_cast<std::uint32_t>(end_centre->x),
                                   static_cast<std::uint32_t>(end_centre->y));
    EXPECT_TRUE(test_support::near_colour(at_end, test_support::kEndTile))
        << "the end tile's centre shows " << test_support::describe(at_end);

    const ColourRegion player = test_support::find_colour(shot, test_support::kPlayerColour);
    EXPECT_GT(player.count, 200u);
    expect_all_inside(shot, test_support::kPlayerColour, player_box(), "player");
    const auto standing = game.project(game.player_position(), shot.width, shot.height);
    ASSERT_TRUE(standing);
    // Complements the check above: a small patch anywhere in the expected box would pass that one,
    // but here the drawn area must also surround the projected centre.
    EXPECT_TRUE(inside(*standing, {player.min, player.max}))
        << "the player's centre projects to " << standing->x << "," << standing->y;
}

// Between every two neighbouring tiles the frame shows a wall exactly where the maze keeps one.
TEST_F(RenderedFloor, WallsStandWhereTheMazeKeepsThem) {
    const gridloom::maze::Maze& maze = game.floor_maze();
    // The area the player really covers in the frame, used below to leave out edges that may be
    // hidden behind it.
    const ColourRegion player = test_support::find_colour(shot, test_support::kPlayerColour);
    const std::pair<glm::vec2, glm::vec2> player_box{player.min, player.max};
    int walled = 0;
    int open = 0;
    std::vector<std::string> wrong;
    for (const gridloom::maze::MazeTile tile : maze) {
        // Each shared edge once: directions 0 to 2 from one side.
        for (std::uint8_t side = 0; side < 3; ++side) {
            // The opposite sides are 3 to 5. The edge between (0,0) and (1,0) is met as side 0 of
            // (0,0) and would come up again as side 3 of (1,0).
            const gridloom::HexDirection direction(side);
            const gridloom::HexCoord other = gridloom::neighbour(tile.pos, direction);
            // Sides on the rim have no tile beyond them, hence no second centre to take a midpoint
            // from.
            if (!maze.find(other)) {
                continue;
            }
            // Halfway between two neighbouring centres is the middle of their shared edge, at the
            // height of the top faces, where a wall would stand.
            const glm::vec3 midpoint =
                (game.tile_top(*game.tile_at(tile.pos)) + game.tile_top(*game.tile_at(other))) *
                0.5f;
            const auto at = game.project(midpoint, shot.width, shot.height);
            ASSERT_TRUE(at);
            // Wider than the usual margin, because the dark test also looks at the pixels around
            // the point and must not pick up the player's outline.
            if (inside(*at, player_box, 4.0f)) {
                continue;
            }
            const bool wall = tile.walls.contains(direction);
            (wall ? walled : open) += 1;
            // Fails both ways: a wall that is missing from the picture and a wall drawn across an
            // open passage.
            if (dark_near(shot, *at) != wall) {
                wrong.push_back("(" + std::to_string(tile.pos.x) + "," +
                                std::to_string(tile.pos.y) + ") side " + std::to_string(side) +
                                (wall ? " walled, drawn open" : " open, drawn walled"));
            }
        }
    }
    // A perfect maze of 61 tiles opens 60 edges and keeps the rest of its 156 shut.
    EXPECT_GT(walled, 50);
    // The full counts would be 96 walled and 60 open. The bounds sit lower because edges near the
    // player are skipped, yet they are high enough that the test cannot pass by skipping nearly
    // everything.
    EXPECT_GT(open, 40);
    // The message is evaluated on failure alone, so front() is never called on an empty list.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " edges drawn wrongly, first: " << wrong.front();
}

}  // namespace
