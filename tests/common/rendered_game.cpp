// The whole game drawn by the real renderer in an offscreen window.
#include "tests/common/rendered_game.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/asset_path.hpp"
#include "engine/ecs/events.hpp"
#include "engine/input/input_events.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_capture.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/time_plugin.hpp"
#include "engine/transform/global_transform.hpp"

#include "src/camera.hpp"
#include "src/floor/components.hpp"
#include "src/lib.hpp"
#include "src/maze/resources.hpp"
#include "src/player/components.hpp"
#include "tests/common/media_app.hpp"

namespace test_support {

using spirewalk::screens::Screen;

// Alpha is ignored, since only the first three channels are compared. The channels are widened to
// int so that a difference can go negative before abs. The tolerance is inclusive: with 3, a red
// of 0x5a matches 0x57 to 0x5d.
bool near_colour(Rgba a, Rgba b, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(int{a[i]} - int{b[i]}) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string describe(Rgba colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour[0], colour[1], colour[2]);
    return text;
}

// The corners are the outermost matching pixels themselves, not one past them. With no match every
// field stays zero, so callers must look at the count before trusting a position.
ColourRegion find_colour(const engine::Screenshot& shot, Rgba colour, int tolerance) {
    ColourRegion region;
    // Summed in double because float is exact for whole numbers only up to 2^24. The x values of a
    // full 1280x720 frame add up to 589,363,200, far beyond that.
    glm::dvec2 sum{0.0, 0.0};
    for (std::uint32_t y = 0; y < shot.height; ++y) {
        for (std::uint32_t x = 0; x < shot.width; ++x) {
            if (!near_colour(shot.pixel(x, y), colour, tolerance)) {
                continue;
            }
            const glm::vec2 at{static_cast<float>(x), static_cast<float>(y)};
            // The first match seeds both corners; otherwise min would stay at its default (0, 0)
            // whatever was found.
            if (region.count == 0) {
                region.min = at;
                region.max = at;
            }
            region.min = glm::min(region.min, at);
            region.max = glm::max(region.max, at);
            sum += glm::dvec2(at);
            ++region.count;
        }
    }
    if (region.count > 0) {
        region.centroid = glm::vec2(sum / static_cast<double>(region.count));
    }
    return region;
}

std::size_t count_at_least(const engine::Screenshot& shot, std::uint8_t floor, glm::vec2 min,
                           glm::vec2 max) {
    std::size_t count = 0;
    for (std::uint32_t y = 0; y < shot.height; ++y) {
        for (std::uint32_t x = 0; x < shot.width; ++x) {
            // Both edges of the box are inclusive. An inverted box, which tile_box and world_box
            // return when no point projects, lets no pixel through and gives a count of 0.
            if (x < min.x || x > max.x || y < min.y || y > max.y) {
                continue;
            }
            const Rgba p = shot.pixel(x, y);
            if (p[0] >= floor && p[1] >= floor && p[2] >= floor) {
                ++count;
            }
        }
    }
    return count;
}

RenderedGame::RenderedGame() {
    app_.add_plugins(spirewalk::AppPlugin{});
    app_.insert_resource(
        engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(1.0f / 60.0f)));
}

// Reads the state in force, not the requested one: a screen written to NextState shows here only
// once a frame has applied it.
Screen RenderedGame::screen() {
    return world().resource<engine::State<Screen>>().value;
}

bool RenderedGame::reach_title() {
    return testing_media::update_until(app_, [&] { return screen() == Screen::Title; });
}

bool RenderedGame::start_run() {
    // Requests the screen directly, without going through the title menu. Nothing changes until
    // the frames below run.
    world().resource_mut<engine::NextState<Screen>>().write().set(Screen::Gameplay);
    // Entering spawns the floor and the player; the next frame places them.
    step(2);
    // Exactly one of each is required, so a player or current floor left over from an earlier run
    // fails this as surely as a missing one.
    return screen() == Screen::Gameplay &&
           world().query<engine::Entity, engine::With<spirewalk::player::components::Player>>()
                   .count() == 1 &&
           world().query<engine::Entity, engine::With<spirewalk::floor::components::CurrentFloor>>()
                   .count() == 1;
}

bool RenderedGame::leave_run() {
    world().resource_mut<engine::NextState<Screen>>().write().set(Screen::Title);
    step(2);
    return screen() == Screen::Title;
}

void RenderedGame::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        app_.update();
    }
}

engine::Screenshot RenderedGame::frame() {
    return engine::capture_frame(app_);
}

// Looked up anew on each call, so the answer follows the CurrentFloor marker when it moves to
// another floor. Throws outside a run, when no entity carries the marker.
engine::Entity RenderedGame::current_floor() {
    auto floors =
        world().query<engine::Entity, engine::With<spirewalk::floor::components::CurrentFloor>>();
    for (engine::Entity entity : floors) {
        return entity;
    }
    throw std::logic_error("no current floor");
}

const spirewalk::maze::components::MazeConfig& RenderedGame::floor_config() {
    return *world().get<spirewalk::maze::components::MazeConfig>(current_floor());
}

const gridloom::maze::Maze& RenderedGame::floor_maze() {
    return *world().get<gridloom::maze::Maze>(current_floor());
}

std::optional<engine::Entity> RenderedGame::tile_at(gridloom::HexCoord hex) {
    const auto [x, z] = spirewalk::maze::components::hex_to_world(floor_config().layout, hex);
    for (engine::Entity tile : world().children_of(current_floor())) {
        const engine::Transform* placement = world().get<engine::Transform>(tile);
        // Exact float comparison works only while tiles are placed with the very values
        // hex_to_world gives for the same layout. Height is left out of the match, and children
        // without a Transform are skipped.
        if (placement != nullptr && placement->translation.x == x &&
            placement->translation.z == z) {
            return tile;
        }
    }
    return std::nullopt;
}

// The prism is centred on its entity's origin, so the top face lies half the configured height
// above it. The tile must already have a GlobalTransform.
glm::vec3 RenderedGame::tile_top(engine::Entity tile) {
    const float height = world().resource<spirewalk::maze::resources::GlobalMazeConfig>().height;
    return world().get<engine::GlobalTransform>(tile)->transform_point({0.0f, 0.0f, 0.0f}) +
           glm::vec3(0.0f, 0.5f * height, 0.0f);
}

std::pair<glm::vec2, glm::vec2> RenderedGame::tile_box(engine::Entity tile, std::uint32_t width,
                                                       std::uint32_t height, float rise) {
    const auto& sizes = world().resource<spirewalk::maze::resources::GlobalMazeConfig>();
    const glm::vec3 top = tile_top(tile);
    // Starts inverted, with min at the far corner and max at the origin, so that projected points
    // pull the two apart. The result is not clipped to the frame: min can be negative and max can
    // exceed the size.
    glm::vec2 min{static_cast<float>(width), static_cast<float>(height)};
    glm::vec2 max{0.0f, 0.0f};
    // A circle a little wider than the hexagon's corners (the wall bars reach past them), at
    // the bottom of the prism and at the top of its walls.
    constexpr int kSamples = 24;
    // The samples are 15 degrees apart, and the straight edges between them come no closer to the
    // centre than 1.1 * cos(7.5 degrees), about 1.09 of hex_size, so the corners stay inside.
    const float radius = sizes.hex_size * 1.1f;
    for (int i = 0; i < kSamples; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kSamples;
        const glm::vec3 rim{radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        // Lifts are measured from the top face, so minus the full height reaches the bottom of the
        // prism.
        for (const float lift : {rise, -sizes.height}) {
            if (const auto at = project(top + rim + glm::vec3(0.0f, lift, 0.0f), width, height)) {
                min = glm::min(min, *at);
                max = glm::max(max, *at);
            }
        }
    }
    return {min, max};
}

std::pair<glm::vec2, glm::vec2> RenderedGame::world_box(glm::vec3 centre, glm::vec3 half_extent,
                                                        std::uint32_t width, std::uint32_t height) {
    glm::vec2 min{static_cast<float>(width), static_cast<float>(height)};
    glm::vec2 max{0.0f, 0.0f};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter choose the side on x, y and z: corner 5 (binary 101)
        // gives (+1, -1, +1). The eight corners bound the whole box on screen as long as all of
        // them are in front of the camera.
        const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                             corner & 4 ? 1.0f : -1.0f};
        if (const auto at = project(centre + sign * half_extent, width, height)) {
            min = glm::min(min, *at);
            max = glm::max(max, *at);
        }
    }
    return {min, max};
}

engine::Entity RenderedGame::player() {
    for (engine::Entity entity :
         world().query<engine::Entity, engine::With<spirewalk::player::components::Player>>()) {
        return entity;
    }
    throw std::logic_error("no player");
}

glm::vec3 RenderedGame::player_position() {
    return world().get<engine::GlobalTransform>(player())->translation();
}

// The logical tile, which during a step is the one being left; player_position gives the place in
// the world instead.
gridloom::HexCoord RenderedGame::player_tile() {
    return world().get<spirewalk::player::components::CurrentPosition>(player())->position;
}

bool RenderedGame::player_walking() {
    return world().get<spirewalk::player::components::MovementTarget>(player())->target.has_value();
}

std::optional<glm::vec2> RenderedGame::project(glm::vec3 world_point, std::uint32_t width,
                                               std::uint32_t height) {
    for (auto [transform, projection] :
         world()
             .query<engine::GlobalTransform, engine::PerspectiveProjection,
                    engine::With<spirewalk::camera::MainCamera>>()) {
        // The aspect comes from the size passed in, so pixels match a screenshot only when given
        // that screenshot's own width and height.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const glm::mat4 clip_from_world =
            projection.compute_matrix(aspect) * glm::inverse(transform.compute_matrix());
        const glm::vec4 clip = clip_from_world * glm::vec4(world_point, 1.0f);
        // At w = 0 the division below is undefined, and for negative w it would mirror a point
        // behind the camera into view.
        if (clip.w <= 0.0f) {
            return std::nullopt;
        }
        const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        // Maps -1..1 to pixels and flips y, which points up in clip space but down in the image.
        // In 1280x720, ndc (0.5, 0.5) becomes (960, 180). Points beyond the frame's edges are
        // still returned: an ndc.x of 1.5 gives 1600.
        return glm::vec2((ndc.x + 1.0f) * 0.5f * static_cast<float>(width),
                         (1.0f - ndc.y) * 0.5f * static_cast<float>(height));
    }
    return std::nullopt;
}

// Only queues the events, in list order; a step must follow before the game can react.
void RenderedGame::press(std::initializer_list<engine::KeyCode> keys) {
    auto& events = world().resource<engine::Events<engine::KeyboardInput>>();
    for (engine::KeyCode key : keys) {
        events.send(engine::KeyboardInput{key, engine::ButtonState::Pressed});
    }
}

void RenderedGame::release(std::initializer_list<engine::KeyCode> keys) {
    auto& events = world().resource<engine::Events<engine::KeyboardInput>>();
    for (engine::KeyCode key : keys) {
        events.send(engine::KeyboardInput{key, engine::ButtonState::Released});
    }
}

std::filesystem::path artifact_path(const std::string& name) {
    const std::filesystem::path folder =
        engine::executable_folder().parent_path() / "test-artifacts";
    // Does nothing when the folder exists and throws when it cannot be created.
    std::filesystem::create_directories(folder);
    return folder / name;
}

void save_artifact(const engine::Screenshot& shot, const std::string& name) {
    engine::write_png(artifact_path(name), shot);
}

}  // namespace test_support
