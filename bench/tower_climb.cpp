// The game's real app climbing the tower (offscreen window, 1280x720, 1/60 s frames): at each
// reported floor the idle frame split into ECS schedules / renderer CPU / GL, the climb frame,
// the frames while the floors move, process memory, and the budgets between them.
//
// Run by hand: bench_tower_climb [--floors=1,5,10,20,40,80] [--idle=30] [--breakdown]
// Floors between the reported ones are climbed with the floors moving in one frame (the
// player's speed raised); the climb onto a reported floor runs at the game's own speed.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/name.hpp"
#include "engine/input/key_code.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_set.hpp"
#include "engine/transform/transform.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/camera.hpp"
#include "src/floor/components.hpp"
#include "src/maze/commands.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "tests/common/floor_world.hpp"
#include "tests/common/rendered_game.hpp"
#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using spirewalk::floor::components::CurrentFloor;
using spirewalk::floor::components::Floor;
using spirewalk::floor::components::FloorYTarget;
using spirewalk::maze::components::MazeConfig;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first two fields of statm are the total and the resident size, both in pages, hence the
// multiplication by the page size. If the file can't be read the result is 0.
std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Bytes handed out by malloc: those in use within its arenas plus the large blocks it mapped
// directly, which the first figure leaves out.
std::size_t heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// Wall time spent inside the GL calls that carry the work of a frame (draws, buffer uploads,
// queries), added up while the scene is submitted: what is left of the renderer's time is its
// own CPU work.
double g_gl_call_ms = 0.0;

// Puts a timing wrapper in place of one of epoxy's function pointers, once the pointer leads to
// the driver: until its first call it leads to epoxy's own stub, which resolves the function
// and calls it again through the pointer.
template <auto Slot, class F>
struct TimedGl;
// The partial specialisation splits the pointer type into result and arguments, so that call has
// exactly the signature of the function it replaces. Slot is a template argument, which gives each
// GL function its own class and its own saved pointer.
template <auto Slot, class R, class... A>
struct TimedGl<Slot, R (*)(A...)> {
    static inline R (*real)(A...) = nullptr;
    static R call(A... args) {
        // The time is added in a destructor, after the driver call has returned, so the one return
        // statement below serves both void functions and those with a result.
        struct Lap {
            Clock::time_point start = Clock::now();
            ~Lap() { g_gl_call_ms += ms_since(start); }
        } lap;
        return real(args...);
    }
    static void install() {
        Dl_info info{};
        // Leaves the slot alone when the wrapper is already in place, as saving it as the real
        // function would make call invoke itself without end. It also waits while the pointer
        // still lies inside libepoxy or its library can't be determined; a later frame tries
        // again.
        if (*Slot == &call || dladdr(reinterpret_cast<void*>(*Slot), &info) == 0 ||
            info.dli_fname == nullptr || std::strstr(info.dli_fname, "libepoxy") != nullptr) {
            return;
        }
        // The real pointer is saved before the slot is overwritten, since the slot is the only
        // place it can be read from.
        real = *Slot;
        *Slot = &call;
    }
};
template <auto Slot>
void time_gl() {
    // Dereferencing the slot's address yields a reference to the function pointer; without the
    // reference the type matches the specialisation above.
    TimedGl<Slot, std::remove_reference_t<decltype(*Slot)>>::install();
}

// Safe to repeat, and timed_frame does so before each Render: a function gets its wrapper only
// after a first call has resolved it, so new ones can become ready from frame to frame.
void time_gl_work() {
    time_gl<&epoxy_glDrawArrays>();
    time_gl<&epoxy_glDrawElements>();
    time_gl<&epoxy_glDrawArraysInstanced>();
    time_gl<&epoxy_glDrawElementsInstanced>();
    time_gl<&epoxy_glDrawElementsInstancedBaseInstance>();
    time_gl<&epoxy_glDrawElementsInstancedBaseVertex>();
    time_gl<&epoxy_glMultiDrawElementsIndirect>();
    time_gl<&epoxy_glBufferData>();
    time_gl<&epoxy_glBufferSubData>();
    time_gl<&epoxy_glMapBufferRange>();
    time_gl<&epoxy_glUnmapBuffer>();
    time_gl<&epoxy_glBeginQuery>();
    time_gl<&epoxy_glEndQuery>();
    time_gl<&epoxy_glGetQueryObjectuiv>();
    time_gl<&epoxy_glBeginConditionalRender>();
    time_gl<&epoxy_glEndConditionalRender>();
    time_gl<&epoxy_glClear>();
}

// Where the Render schedule stands when the 3D scene has been submitted: the probe below
// records it and waits for GL to finish.
struct RenderProbe {
    // The clock's epoch stands for a scene that was not submitted; timed_frame tests for it.
    Clock::time_point submitted{};
    double gl_calls = 0.0;
    double finish_ms = 0.0;
};

// The system below is a plain function without parameters, so it reaches the probe through this
// pointer. main sets it before the system is added, and timed_frame must be given the same probe
// object.
RenderProbe* g_probe = nullptr;

// Runs between the 3D scene and the interface. The GL total is copied before glFinish, so calls
// made later for the interface don't count towards the scene.
void finish_after_scene() {
    g_probe->submitted = Clock::now();
    g_probe->gl_calls = g_gl_call_ms;
    const auto start = Clock::now();
    glFinish();
    g_probe->finish_ms = ms_since(start);
}

struct FrameTimes {
    double total = 0.0;
    double ecs = 0.0;        // First .. Last
    double renderer = 0.0;   // Render up to the scene's submission, less the GL calls in it
    double gl = 0.0;         // those GL calls
    double gl_finish = 0.0;  // glFinish after the scene
    double rest = 0.0;       // the interface, presenting, screenshots
};

// One frame as App::update runs it (after the first), each schedule timed.
FrameTimes timed_frame(engine::App& app, RenderProbe& probe) {
    static const engine::ScheduleLabel* const kUpdateSchedules[] = {
        &engine::First,  &engine::PreUpdate,  &engine::StateTransition,
        &engine::Update, &engine::PostUpdate, &engine::Last};
    FrameTimes times;
    const auto start = Clock::now();
    for (const engine::ScheduleLabel* label : kUpdateSchedules) {
        engine::run_schedule(app.world(), *label);
    }
    times.ecs = ms_since(start);
    // Cleared in place, so g_probe stays valid and a frame that submits no scene can't show the
    // previous frame's figures.
    probe = RenderProbe{};
    time_gl_work();
    // Reset after the ECS schedules, so the sum holds only GL calls made by the Render schedule.
    g_gl_call_ms = 0.0;
    const auto render_start = Clock::now();
    engine::run_schedule(app.world(), engine::Render);
    const double render_ms = ms_since(render_start);
    times.total = ms_since(start);
    // Splits Render into four parts that add up to it. If Render takes 10 ms, the scene is
    // submitted after 6 with 4 of them in GL calls, and glFinish takes 3, then renderer is 2, gl
    // 4, gl_finish 3 and rest 1. Without a submission these parts stay 0 and only total and ecs
    // are filled.
    if (probe.submitted != Clock::time_point{}) {
        const double submitted =
            std::chrono::duration<double, std::milli>(probe.submitted - render_start).count();
        times.renderer = submitted - probe.gl_calls;
        times.gl = probe.gl_calls;
        times.gl_finish = probe.finish_ms;
        times.rest = render_ms - submitted - probe.finish_ms;
    }
    return times;
}

struct Idle {
    double median = 0.0;
    double p95 = 0.0;
    double ecs = 0.0;
    double renderer = 0.0;
    double gl = 0.0;
    double gl_finish = 0.0;
    double rest = 0.0;
};

// Runs count frames and takes the median of each column on its own. The columns may come from
// different frames, so their sum need not equal the median of the totals.
Idle idle_frames(engine::App& app, RenderProbe& probe, int count) {
    std::vector<double> total;
    std::vector<double> ecs;
    std::vector<double> renderer;
    std::vector<double> gl;
    std::vector<double> finish;
    std::vector<double> rest;
    for (int i = 0; i < count; ++i) {
        const FrameTimes t = timed_frame(app, probe);
        total.push_back(t.total);
        ecs.push_back(t.ecs);
        renderer.push_back(t.renderer);
        gl.push_back(t.gl);
        finish.push_back(t.gl_finish);
        rest.push_back(t.rest);
    }
    return {median(total), percentile(total, 0.95), median(ecs), median(renderer),
            median(gl),    median(finish),          median(rest)};
}

// The figures for one reported floor. The climb and moving fields stay 0 when the floor was
// already reached and no climb was needed; moving_frames tells the two cases apart for the
// budgets.
struct Row {
    int floor = 0;
    std::size_t entities = 0;
    std::uint32_t draw_calls = 0;
    std::uint64_t instances = 0;
    Idle idle;
    Idle frustum_only;  // everything outside the view frustum hidden
    std::uint64_t frustum_instances = 0;
    double climb = 0.0;
    double moving_median = 0.0;
    double moving_ecs = 0.0;
    int moving_frames = 0;
    double spawn_alone = 0.0;
    // Growth since start-up; the heap can end below where it began at the first floor.
    std::int64_t rss = 0;
    std::int64_t heap = 0;
};

int current_number(test_support::RenderedGame& game) {
    return game.world().get<Floor>(game.current_floor())->number;
}

// An entity counts as moving for as long as it has a FloorYTarget, so climb uses the presence of
// that component to see both the start and the end of the movement.
bool floors_moving(engine::World& world) {
    return world.query<engine::Entity, engine::With<FloorYTarget>>().count() > 0;
}

void set_player_speed(test_support::RenderedGame& game, float speed) {
    game.world()
        .get_mut<spirewalk::player::components::MovementSpeed>(game.player())
        ->write()
        .speed = speed;
}

// Puts the player on the current floor's end tile and presses E; returns the climb frame's
// time and, frame by frame, the frames run until no floor moves.
double climb(test_support::RenderedGame& game, RenderProbe& probe,
             std::vector<FrameTimes>& moving) {
    engine::World& world = game.world();
    const MazeConfig config = game.floor_config();
    const engine::Entity player = game.player();
    const auto [x, z] = spirewalk::maze::components::hex_to_world(config.layout, config.end_pos);
    // The tile position and the transform are set together, so the game's rules and the drawn
    // player agree on where the player stands. The height is left as it was. One frame then runs
    // before the key is pressed.
    world.insert(player, spirewalk::player::components::CurrentPosition{config.end_pos},
                 spirewalk::player::components::MovementTarget{});
    world.get_mut<engine::Transform>(player)->write().translation.x = x;
    world.get_mut<engine::Transform>(player)->write().translation.z = z;
    game.step();
    const int before = current_number(game);

    // The key stays down until the floors start to move or eight frames have passed. The slowest
    // of these frames is reported, because which of them spawns the floor is not known beforehand.
    game.press({engine::KeyCode::E});
    double climb_ms = 0.0;
    // The press is read in the next frame's input step; the new floor spawns within a few.
    for (int i = 0; i < 8 && !floors_moving(world); ++i) {
        climb_ms = std::max(climb_ms, timed_frame(game.app(), probe).total);
    }
    game.release({engine::KeyCode::E});
    // Each remaining frame of the movement is timed, including those at raised speed; main uses
    // only the list from the climb onto a reported floor.
    while (floors_moving(world)) {
        moving.push_back(timed_frame(game.app(), probe));
    }
    // Catches a climb that never started, in which case the loop above ran no frames, as well as
    // one that went further than a single floor.
    if (current_number(game) != before + 1) {
        std::fprintf(stderr, "the climb from floor %d did not reach the next floor\n", before);
        std::exit(1);
    }
    return climb_ms;
}

// ---- the culling limit: the same view with everything outside the frustum hidden ----

struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

bool outside_frustum(const glm::mat4& clip_from_local, const Box& box) {
    // Outside when all eight corners lie beyond one clip plane.
    std::array<glm::vec4, 8> corners{};
    // The three bits of c choose between min and max for x, y and z: c = 5 is binary 101, so max
    // x, min y and max z.
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 p{c & 1 ? box.max.x : box.min.x, c & 2 ? box.max.y : box.min.y,
                          c & 4 ? box.max.z : box.min.z};
        corners[static_cast<std::size_t>(c)] = clip_from_local * glm::vec4(p, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            bool all_beyond = true;
            for (const glm::vec4& q : corners) {
                // The test is made in clip space before dividing by w, so corners behind the
                // camera need no special case. With w = 10, x = 12 lies beyond the right plane
                // since 12 > 10, and x = -12 beyond the left one since -1 * -12 > 10. One corner
                // on the inner side is enough to clear a plane.
                if (side * q[axis] <= q.w) {
                    all_beyond = false;
                    break;
                }
            }
            if (all_beyond) {
                return true;
            }
        }
    }
    // Conservative: a box near a corner of the frustum can miss the view without lying wholly
    // beyond one plane, and is then kept.
    return false;
}

// What restore needs to undo the hiding: the entities with the Visibility they had before, next to
// the count of those left visible.
struct HiddenOutside {
    std::vector<std::pair<engine::Entity, engine::Visibility>> changed;
    std::uint64_t kept = 0;
};

// Gives the lower bound that culling is compared with. The transforms come from the last frame, so
// the camera and the floors should be at rest when this is called.
HiddenOutside hide_outside_frustum(engine::World& world, float aspect) {
    glm::mat4 clip_from_world(1.0f);
    for (auto [transform, projection] :
         world.query<engine::GlobalTransform, engine::PerspectiveProjection,
                     engine::With<spirewalk::camera::MainCamera>>()) {
        clip_from_world =
            projection.compute_matrix(aspect) * glm::inverse(transform.compute_matrix());
    }
    auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
    std::vector<std::pair<engine::AssetId<engine::Mesh>, Box>> boxes;
    // Computes the box of a mesh once and then finds it by a linear search, which is cheap as many
    // entities share few meshes. The returned pointer is valid only until the next box is added,
    // since the vector may move; the loop below uses it at once.
    auto box_of = [&](const engine::Handle<engine::Mesh>& handle) -> const Box* {
        for (const auto& [id, box] : boxes) {
            if (id == handle.id()) {
                return &box;
            }
        }
        const engine::Mesh* mesh = meshes.get(handle);
        if (mesh == nullptr) {
            return nullptr;
        }
        Box box;
        for (const glm::vec3& p : mesh->positions) {
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
        boxes.emplace_back(handle.id(), box);
        return &boxes.back().second;
    };
    HiddenOutside hidden;
    for (auto [entity, mesh, transform, inherited, visibility] :
         world.query<engine::Entity, engine::Mesh3d, engine::GlobalTransform,
                     engine::InheritedVisibility, engine::Visibility>()) {
        // What is already hidden stays out of both the list and the count, so restore doesn't
        // touch it.
        if (!inherited.visible) {
            continue;
        }
        const Box* box = box_of(mesh.mesh);
        // An entity whose mesh is not loaded has no box and counts as kept.
        if (box != nullptr && outside_frustum(clip_from_world * transform.compute_matrix(), *box)) {
            hidden.changed.emplace_back(entity, visibility);
        } else {
            ++hidden.kept;
        }
    }
    // Changes are made only after the query has ended, so no component is written while the loop
    // above is still reading it.
    for (const auto& [entity, was] : hidden.changed) {
        world.get_mut<engine::Visibility>(entity)->set(engine::Visibility::Hidden);
    }
    return hidden;
}

// Writes back the exact earlier values, as an entity may have been Inherited or Visible. The
// entities must still exist, so main calls this before the next climb.
void restore(engine::World& world, const HiddenOutside& hidden) {
    for (const auto& [entity, was] : hidden.changed) {
        world.get_mut<engine::Visibility>(entity)->set(was);
    }
}

// Spawning the current floor's maze into an empty world, best of three.
double spawn_alone(const MazeConfig& config, int number) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        // A new world for each try, built and destroyed outside the timed part. Keeping the
        // fastest of three drops runs disturbed by other work on the machine.
        auto world = std::make_unique<engine::World>();
        test_support::insert_floor_resources(*world);
        const auto start = Clock::now();
        spirewalk::maze::spawn_maze_command(config, static_cast<std::uint8_t>(number))(*world);
        best = std::min(best, ms_since(start));
    }
    return best;
}

// ---- memory: what the world's storages hold per entity ----

template <class T>
void storage_line(engine::World& world, const char* name, std::size_t entities) {
    const std::size_t count = world.storage<T>().size();
    // Value, dense entity index and (added, changed) ticks per stored value.
    const std::size_t dense = count * (sizeof(T) + sizeof(std::uint32_t) + 8);
    std::printf("  %-22s %9zu values x %3zu B  = %7.1f MB  (%5.1f B/entity)\n", name, count,
                sizeof(T) + sizeof(std::uint32_t) + 8, static_cast<double>(dense) / 1e6,
                static_cast<double>(dense) / static_cast<double>(entities));
}

void print_breakdown(engine::World& world) {
    const std::size_t entities = world.entity_count();
    std::printf(
        "storages at %zu entities (dense arrays; sparse arrays add up to 4 B per entity "
        "slot for each component type that any entity above the slot holds):\n",
        entities);
    storage_line<engine::Name>(world, "Name", entities);
    storage_line<engine::Transform>(world, "Transform", entities);
    storage_line<engine::GlobalTransform>(world, "GlobalTransform", entities);
    storage_line<engine::Visibility>(world, "Visibility", entities);
    storage_line<engine::InheritedVisibility>(world, "InheritedVisibility", entities);
    storage_line<engine::Mesh3d>(world, "Mesh3d", entities);
    storage_line<engine::MeshMaterial3d>(world, "MeshMaterial3d", entities);
    storage_line<engine::Parent>(world, "Parent", entities);
    storage_line<engine::Children>(world, "Children", entities);
    std::size_t child_bytes = 0;
    for (const engine::Children& list : world.query<engine::Children>()) {
        // Capacity rather than size, as the spare room at the end of a vector takes memory too.
        child_bytes += list.entities.capacity() * sizeof(engine::Entity);
    }
    std::size_t name_heap = 0;
    // Names longer than the string's inline buffer keep their text on the heap.
    for (const engine::Name& name : world.query<engine::Name>()) {
        const std::string& text = name.value;
        // The extra byte is the terminator: a capacity of 30 occupies 31 bytes, while one of 15 or
        // less is stored inside the string object that storage_line has counted.
        name_heap += text.capacity() > 15 ? text.capacity() + 1 : 0;
    }
    auto line = [&](const char* what, double bytes) {
        std::printf("  %-22s %32.1f MB  (%5.1f B/entity)\n", what, bytes / 1e6,
                    bytes / static_cast<double>(entities));
    };
    line("children lists (heap)", static_cast<double>(child_bytes));
    line("name text (heap)", static_cast<double>(name_heap));
    line("entity slots", static_cast<double>(world.entity_capacity()) * 5.0);
    // A byte per entity slot for each of the transform and visibility propagations.
    line("propagation state", static_cast<double>(world.entity_capacity()) * 2.0);
    // The renderer's copies: one in the draw list, one in the GL buffer (each up to twice that
    // while its capacity doubles, and the driver may hold a re-created buffer in flight).
    const auto instances =
        static_cast<double>(world.resource<engine::RenderContext>().renderer().stats().instances);
    line("draw list + GL buffer",
         instances * 2.0 * static_cast<double>(sizeof(engine::InstanceTransform)));
}

std::vector<int> parse_floors(const char* text) {
    std::vector<int> floors;
    const std::string list(text);
    std::size_t at = 0;
    // For "1,5" the first pass reads "1" and moves to index 2; the second finds no comma, takes
    // the rest and ends the loop.
    while (at < list.size()) {
        const std::size_t comma = list.find(',', at);
        floors.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma == std::string::npos ? list.size() : comma + 1;
    }
    // Sorted because main only climbs: with 20 before 5, the row for 5 would be measured on floor
    // 20.
    std::sort(floors.begin(), floors.end());
    return floors;
}

// Prints a verdict and nothing more: a missed budget leaves the exit status at 0. The limit itself
// still counts as met.
void print_budget(const char* what, double value, double limit) {
    std::printf("  %-62s %7.2f (at most %.2f)  %s\n", what, value, limit,
                value <= limit ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> floors{1, 5, 10, 20, 40, 80};
    int idle = 30;
    bool breakdown = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--floors=", 9) == 0) {
            // 9 is the length of "--floors=", so the text after the equals sign is parsed;
            // likewise 7 for "--idle=" below.
            floors = parse_floors(argv[i] + 9);
        } else if (std::strncmp(argv[i], "--idle=", 7) == 0) {
            idle = std::max(1, std::atoi(argv[i] + 7));
        } else if (std::strcmp(argv[i], "--breakdown") == 0) {
            breakdown = true;
        } else {
            std::fprintf(stderr, "usage: %s [--floors=1,5,10] [--idle=30] [--breakdown]\n",
                         argv[0]);
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // Declared before the game, so it outlives it and the system never writes through a dangling
    // pointer.
    RenderProbe probe;
    g_probe = &probe;
    test_support::RenderedGame game;
    // The two constraints place the probe after the opaque scene and before the interface;
    // timed_frame's split between renderer and rest depends on this.
    game.app().add_systems(engine::Render, engine::SystemConfigs(finish_after_scene)
                                               .named("finish_after_scene")
                                               .after(engine::RenderSet::Opaque3d)
                                               .before(engine::RenderSet::Ui));
    if (!game.reach_title()) {
        std::fprintf(stderr, "the title screen never showed\n");
        return 1;
    }
    // The baseline is taken at the title screen, so the start-up cost of the app is not charged to
    // the floors.
    const std::size_t rss_before = resident_bytes();
    const std::size_t heap_before = heap_bytes();
    if (!game.start_run()) {
        std::fprintf(stderr, "the run did not start\n");
        return 1;
    }
    const glm::uvec2 size = game.world().resource<engine::RenderContext>().renderer().target_size();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    game.step(10);

    std::vector<Row> rows;
    const auto run_start = Clock::now();
    for (const int target : floors) {
        Row row;
        row.floor = target;
        while (current_number(game) < target) {
            std::vector<FrameTimes> moving;
            // True for the step that lands on the target. Going from floor 1 to 5, the climbs from
            // 1, 2 and 3 are rushed and only the one from 4 is recorded.
            const bool last = current_number(game) + 1 == target;
            set_player_speed(game, last ? 100.0f : 1.0e6f);
            const double climb_ms = climb(game, probe, moving);
            if (last) {
                row.climb = climb_ms;
                std::vector<double> total;
                std::vector<double> ecs;
                for (const FrameTimes& t : moving) {
                    total.push_back(t.total);
                    ecs.push_back(t.ecs);
                }
                row.moving_median = median(total);
                row.moving_ecs = median(ecs);
                row.moving_frames = static_cast<int>(moving.size());
            }
        }
        set_player_speed(game, 100.0f);
        // Settle: the view and any retained state catch up.
        game.step(5);
        engine::World& world = game.world();
        row.entities = world.entity_count();
        row.idle = idle_frames(game.app(), probe, idle);
        // Read right after the idle frames, so the counts belong to the last of them, with nothing
        // hidden yet.
        const auto& stats = world.resource<engine::RenderContext>().renderer().stats();
        row.draw_calls = stats.draw_calls;
        row.instances = stats.instances;
        // Both sides are made signed before subtracting, as an unsigned difference would wrap
        // round if memory had shrunk.
        row.rss =
            static_cast<std::int64_t>(resident_bytes()) - static_cast<std::int64_t>(rss_before);
        row.heap = static_cast<std::int64_t>(heap_bytes()) - static_cast<std::int64_t>(heap_before);

        const HiddenOutside hidden = hide_outside_frustum(world, aspect);
        // Lets the hiding spread to the children and the renderer before anything is timed. The
        // same pause follows restore, so the next climb starts from a settled view.
        game.step(3);
        row.frustum_only = idle_frames(game.app(), probe, idle);
        row.frustum_instances =
            world.resource<engine::RenderContext>().renderer().stats().instances;
        restore(world, hidden);
        game.step(3);

        row.spawn_alone = spawn_alone(game.floor_config(), target);
        std::fprintf(stderr, "floor %d reached after %.0f s\n", target, ms_since(run_start) / 1e3);
        if (breakdown) {
            print_breakdown(world);
        }
        rows.push_back(row);
    }

    std::printf("\n%ux%u, 1/60 s frames, %d idle frames per figure; times in ms\n", size.x, size.y,
                idle);
    std::printf(
        "(idle = ecs + rend + gl + finish + rest: ECS schedules; renderer CPU up to the "
        "scene's submission; the GL calls in it; glFinish; interface and present)\n");
    std::printf(
        "%5s %9s %6s %9s | %7s %7s | %6s %6s %7s %6s %5s | %9s %9s | %7s %7s %6s %7s | "
        "%7s %6s\n",
        "floor", "entities", "draws", "instances", "idle", "p95", "ecs", "rend", "gl", "finish",
        "rest", "in-view", "idle-vis", "climb", "moving", "mv-ecs", "spawn", "RSS MB", "B/ent");
    for (const Row& r : rows) {
        std::printf(
            "%5d %9zu %6u %9llu | %7.2f %7.2f | %6.2f %6.2f %7.2f %6.2f %5.2f | %9llu "
            "%9.2f | %7.2f %7.2f %6.2f %7.2f | %7.1f %6.0f\n",
            r.floor, r.entities, r.draw_calls, static_cast<unsigned long long>(r.instances),
            r.idle.median, r.idle.p95, r.idle.ecs, r.idle.renderer, r.idle.gl, r.idle.gl_finish,
            r.idle.rest, static_cast<unsigned long long>(r.frustum_instances),
            r.frustum_only.median, r.climb, r.moving_median, r.moving_ecs, r.spawn_alone,
            static_cast<double>(r.rss) / 1e6,
            static_cast<double>(r.rss) / static_cast<double>(r.entities));
    }
    std::printf("(heap growth per entity:");
    for (const Row& r : rows) {
        std::printf(" %d: %.0f B", r.floor,
                    static_cast<double>(r.heap) / static_cast<double>(r.entities));
    }
    std::printf(")\n\nbudgets:\n");
    // Gives null for a floor that was not asked for, and the budgets that need it are skipped. The
    // pointers stay valid because rows no longer grows.
    auto find = [&](int floor) -> const Row* {
        for (const Row& r : rows) {
            if (r.floor == floor) {
                return &r;
            }
        }
        return nullptr;
    };
    const Row* f10 = find(10);
    const Row* f40 = find(40);
    const Row* f80 = find(80);
    if (f10 != nullptr && f80 != nullptr) {
        // Eight times the floors may cost at most twice the frame: 4 ms at floor 10 allows 8 ms at
        // floor 80.
        print_budget("idle frame at 80 / idle frame at 10", f80->idle.median / f10->idle.median,
                     2.0);
        print_budget("(ECS + renderer CPU) at 80 / at 10",
                     (f80->idle.ecs + f80->idle.renderer) / (f10->idle.ecs + f10->idle.renderer),
                     2.0);
    }
    for (const Row* r : {f40, f80}) {
        if (r != nullptr) {
            const std::string what = "idle frame at " + std::to_string(r->floor) +
                                     " / same view, outside of the frustum hidden";
            // Measures how near culling comes to its limit: 5 ms against 4 ms with the rest hidden
            // is exactly 1.25 and still met.
            print_budget(what.c_str(), r->idle.median / r->frustum_only.median, 1.25);
        }
    }
    for (const Row& r : rows) {
        // Rows reached without a climb have no moving frames to compare.
        if (r.moving_frames > 0) {
            const std::string what =
                "median moving frame / idle frame at " + std::to_string(r.floor);
            print_budget(what.c_str(), r.moving_median / r.idle.median, 1.5);
        }
    }
    if (f40 != nullptr) {
        // Both figures use the maze of floor 40, so the ratio shows what the live game adds to the
        // bare spawn.
        print_budget("climb frame at 40 / spawning its maze into an empty world",
                     f40->climb / f40->spawn_alone, 2.0);
        print_budget("process memory growth per entity at 40 (bytes)",
                     static_cast<double>(f40->rss) / static_cast<double>(f40->entities), 400.0);
    }
    return 0;
}
