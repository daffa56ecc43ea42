// Walking as the player sees it: keys pressed as the window reports them, the whole game drawn
// by the real renderer, and the capsule followed through the frames read back.
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/input/key_code.hpp"
#include "engine/render/screenshot.hpp"
#include "gridloom/hex.hpp"

#include "src/audio.hpp"
#include "tests/common/rendered_game.hpp"

namespace {

using engine::KeyCode;
using gridloom::HexDirection;

// The keys that walk a flat-topped floor's player in each direction, and where that goes on
// screen: D and A straight right and left, W and S with them up and down the diagonals.
struct Walk {
    std::vector<KeyCode> keys;
    int screen_x;  // -1 left, +1 right
    int screen_y;  // -1 up, 0 level, +1 down
};

const std::array<Walk, 6> kWalks{{
    {{KeyCode::S, KeyCode::D}, +1, +1},
    {{KeyCode::D}, +1, 0},
    {{KeyCode::W, KeyCode::D}, +1, -1},
    {{KeyCode::W, KeyCode::A}, -1, -1},
    {{KeyCode::A}, -1, 0},
    {{KeyCode::S, KeyCode::A}, -1, +1},
}};

class RenderedWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.reach_title()) << "the title screen never showed";
        ASSERT_TRUE(game.start_run()) << "the first floor and the player were not placed";
        ASSERT_EQ(game.floor_config().layout.orientation, 1) << "floors are flat-topped";
    }

    void press(const Walk& walk) {
        for (KeyCode key : walk.keys) {
            game.press({key});
        }
    }
    void release(const Walk& walk) {
        for (KeyCode key : walk.keys) {
            game.release({key});
        }
    }

    // The capsule's pixels in a fresh frame.
    test_support::ColourRegion capsule(const std::string& artifact = {}) {
        const engine::Screenshot shot = game.frame();
        width = shot.width;
        height = shot.height;
        if (!artifact.empty()) {
            test_support::save_artifact(shot, artifact);
        }
        return test_support::find_colour(shot, test_support::kPlayerColour);
    }

    // Where the player stands on `hex`, on screen.
    glm::vec2 standing_on(gridloom::HexCoord hex) {
        const glm::vec3 here = game.player_position();
        const glm::vec3 rise = here - game.tile_top(*game.tile_at(game.player_tile()));
        const auto at = game.project(game.tile_top(*game.tile_at(hex)) + rise, width, height);
        EXPECT_TRUE(at);
        return at.value_or(glm::vec2{0.0f});
    }

    std::set<engine::Entity> sound_effects() {
        std::set<engine::Entity> found;
        for (engine::Entity entity :
             game.world().query<engine::Entity, engine::With<spirewalk::audio::SoundEffect>>()) {
            found.insert(entity);
        }
        return found;
    }

    // One step in `direction`: the keys held until the walk starts, then frames until the
    // player arrives. Checks the capsule's pixels went where the neighbour projects, the way
    // the keys point, and collects the sound effects alive on the way.
    void step_toward(std::uint8_t direction, std::set<engine::Entity>& sounds_seen,
                     const std::string& artifact) {
        const Walk& walk = kWalks[direction];
        const gridloom::HexCoord from = game.player_tile();
        const gridloom::HexCoord to = gridloom::neighbour(from, HexDirection(direction));
        const test_support::ColourRegion before = capsule();
        ASSERT_GT(before.count, 100u) << "the capsule is not in the frame";
        const glm::vec2 start = standing_on(from);
        const glm::vec2 goal = standing_on(to);

        press(walk);
        for (int frame = 0; frame < 3 && !game.player_walking(); ++frame) {
            game.step();
        }
        ASSERT_TRUE(game.player_walking())
            << "the keys of direction " << int{direction} << " did not start a walk";
        release(walk);
        for (int frame = 0; frame < 60 && game.player_walking(); ++frame) {
            const std::set<engine::Entity> alive = sound_effects();
            sounds_seen.insert(alive.begin(), alive.end());
            game.step();
        }
        ASSERT_FALSE(game.player_walking()) << "the walk never ended";
        EXPECT_EQ(game.player_tile(), to);

        const test_support::ColourRegion after = capsule(artifact);
        ASSERT_GT(after.count, 100u) << "the capsule left the frame";
        const glm::vec2 moved = after.centroid - before.centroid;
        const glm::vec2 expected = goal - start;
        ASSERT_GT(glm::length(expected), 10.0f);
        EXPECT_LT(glm::length(moved - expected), 0.25f * glm::length(expected))
            << "the capsule moved by (" << moved.x << "," << moved.y << "), its tile by ("
            << expected.x << "," << expected.y << ")";
        EXPECT_LT(glm::distance(after.centroid, goal), glm::distance(before.centroid, goal));
        // As the keys point: more than a few pixels each way, or level.
        EXPECT_EQ(moved.x > 3.0f    ? 1
                  : moved.x < -3.0f ? -1
                                    : 0,
                  walk.screen_x)
            << "direction " << int{direction} << " moved " << moved.x << " across";
        EXPECT_EQ(moved.y > 3.0f    ? 1
                  : moved.y < -3.0f ? -1
                                    : 0,
                  walk.screen_y)
            << "direction " << int{direction} << " moved " << moved.y << " down";
    }

    test_support::RenderedGame game;
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
};

TEST_F(RenderedWalk, WalksToAnOpenNeighbourAndBackWithOneStepSoundEach) {
    const gridloom::HexCoord start = game.player_tile();
    const gridloom::maze::MazeTile tile = *game.floor_maze().find(start);
    std::uint8_t open = 0;
    while (tile.walls.contains(HexDirection(open))) {
        ++open;
        ASSERT_LT(open, 6) << "the start tile is walled in";
    }
    EXPECT_TRUE(sound_effects().empty());

    std::set<engine::Entity> sounds;
    step_toward(open, sounds, "walk_there.png");
    EXPECT_EQ(sounds.size(), 1u) << "one sound for the first step";
    // The way back is open too: the wall between two tiles is one wall.
    step_toward(static_cast<std::uint8_t>((open + 3) % 6), sounds, "walk_back.png");
    EXPECT_EQ(game.player_tile(), start);
    EXPECT_EQ(sounds.size(), 2u) << "one sound for each step";

    // A step sound lasts 0.15 s: a fraction of a second later both have gone.
    game.step(30);
    EXPECT_TRUE(sound_effects().empty());
}

TEST_F(RenderedWalk, HoldingTheKeysTowardAWallLeavesTheCapsuleInPlace) {
    // A diagonal asks for exactly one side; a fresh run is tried when the start tile has all
    // four diagonals open.
    std::optional<std::uint8_t> walled;
    for (int run = 0; run < 8 && !walled; ++run) {
        if (run > 0) {
            ASSERT_TRUE(game.leave_run());
            ASSERT_TRUE(game.start_run());
        }
        const gridloom::maze::MazeTile tile = *game.floor_maze().find(game.player_tile());
        for (const std::uint8_t side : {0, 2, 3, 5}) {
            if (tile.walls.contains(HexDirection(side))) {
                walled = side;
                break;
            }
        }
    }
    ASSERT_TRUE(walled) << "no start tile with a walled diagonal";
    const gridloom::HexCoord start = game.player_tile();
    const test_support::ColourRegion before = capsule();
    ASSERT_GT(before.count, 100u);

    press(kWalks[*walled]);
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FALSE(game.player_walking());
        EXPECT_TRUE(sound_effects().empty()) << "a step sound without a step";
        game.step();
    }
    const test_support::ColourRegion held = capsule("walk_into_wall.png");
    release(kWalks[*walled]);
    EXPECT_EQ(game.player_tile(), start);
    EXPECT_EQ(held.count, before.count);
    EXPECT_LT(glm::distance(held.centroid, before.centroid), 0.5f);
}

}  // namespace
