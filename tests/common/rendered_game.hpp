// The whole game drawn by the real renderer in an offscreen window: the app as the binary builds
// it on a fixed clock, the way to the title screen and into a run, and what is needed to look at
// the frames it draws (projection of world points to pixels, colour regions, saved frames).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/app/app.hpp"
#include "engine/input/key_code.hpp"
#include "engine/render/screenshot.hpp"

#include "src/maze/components.hpp"
#include "src/screens/screen.hpp"

namespace test_support {

using Rgba = std::array<std::uint8_t, 4>;

// The pixels of one colour in a frame (each channel within a tolerance).
struct ColourRegion {
    std::size_t count = 0;
    glm::vec2 centroid{0.0f, 0.0f};
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};
};

// Colours as the renderer shows them. The marked tiles glow in their palette colours ("#286983"
// and "#b4637a") over the ambient share of their white base; the player glows three times as
// strongly in the start colour; plain tiles glow past white; walls are black, unlit.
inline constexpr Rgba kBackground{0xfa, 0xf4, 0xed, 0xff};
inline constexpr Rgba kPlainTile{0xff, 0xff, 0xff, 0xff};
inline constexpr Rgba kWallColour{0x00, 0x00, 0x00, 0xff};
inline constexpr Rgba kStartTile{0x5a, 0x81, 0x96, 0xff};
inline constexpr Rgba kEndTile{0xc2, 0x7d, 0x8f, 0xff};
inline constexpr Rgba kPlayerColour{0x48, 0xb0, 0xda, 0xff};

ColourRegion find_colour(const engine::Screenshot& shot, Rgba colour, int tolerance = 3);

// Pixels whose channels are all at least `floor`: the glowing white tiles.
std::size_t count_at_least(const engine::Screenshot& shot, std::uint8_t floor, glm::vec2 min,
                           glm::vec2 max);

bool near_colour(Rgba a, Rgba b, int tolerance = 3);

std::string describe(Rgba colour);

// The game as the binary runs it, frames advancing 1/60 s each. Only one may exist at a time
// in a process, since it holds the window.
class RenderedGame {
  public:
    RenderedGame();

    engine::App& app() { return app_; }
    engine::World& world() { return app_.world(); }

    spirewalk::screens::Screen screen();
    // Steps frames (waiting for the background loads) until the title screen shows; false after
    // ten seconds.
    bool reach_title();
    // Asks for the gameplay screen and steps until the first floor and the player are placed;
    // false when they never are.
    bool start_run();
    // From a run back to the title screen, dropping the run.
    bool leave_run();

    void step(int frames = 1);
    engine::Screenshot frame();

    // The floor the player is on, and its maze.
    engine::Entity current_floor();
    const spirewalk::maze::components::MazeConfig& floor_config();
    const gridloom::maze::Maze& floor_maze();
    // The tile entity at a hexagon of the current floor.
    std::optional<engine::Entity> tile_at(gridloom::HexCoord hex);
    // The centre of a tile's top face, in world space.
    glm::vec3 tile_top(engine::Entity tile);
    // The pixel box a tile's prism, and its walls standing up to `rise` above it, can cover in
    // a frame of `width` x `height`.
    std::pair<glm::vec2, glm::vec2> tile_box(engine::Entity tile, std::uint32_t width,
                                             std::uint32_t height, float rise = 1.0f);
    // The pixel box of a world-space box around `centre`.
    std::pair<glm::vec2, glm::vec2> world_box(glm::vec3 centre, glm::vec3 half_extent,
                                              std::uint32_t width, std::uint32_t height);

    engine::Entity player();
    glm::vec3 player_position();
    gridloom::HexCoord player_tile();
    bool player_walking();

    // Pixel position (x from the left, y from the top) of a world point in a frame of
    // `width` x `height`, through the main camera; none behind the camera.
    std::optional<glm::vec2> project(glm::vec3 world_point, std::uint32_t width,
                                     std::uint32_t height);

    // Key presses and releases as the window reports them; the input plugin applies them in
    // the next frame.
    void press(std::initializer_list<engine::KeyCode> keys);
    void release(std::initializer_list<engine::KeyCode> keys);

  private:
    engine::App app_;
};

// `build/<preset>/test-artifacts/<name>`, the folder created when missing.
std::filesystem::path artifact_path(const std::string& name);
void save_artifact(const engine::Screenshot& shot, const std::string& name);

}  // namespace test_support
