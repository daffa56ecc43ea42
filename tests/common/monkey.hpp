// A seeded monkey playing whole games through the window's input: random keys, clicks and wheel
// on every screen, mostly walking in play (often along the maze toward the stairs, so that
// floors are climbed and descended), pausing, leaving for the title and playing again. The
// game's rules are checked after every frame; the first broken one ends the run with the frame
// and the monkey's last actions, so that the seed replays it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/app.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window_info.hpp"
#include "gridloom/rng.hpp"

#include "src/floor/components.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "src/screens/screen.hpp"
#include "tests/common/clicks.hpp"
#include "tests/common/headless_ui.hpp"
#include "tests/common/held_keys.hpp"
#include "tests/common/maze_route.hpp"
#include "tests/common/monkey_report.hpp"
#include "tests/common/run_invariants.hpp"
#include "tests/common/window_input.hpp"

namespace test_support {

// Plays the game as a random but repeatable user. Each counted frame picks input for the screen
// now showing, updates the app, checks the rules, then records floor, position and screen in the
// report. Time on the loading screen and the settling frames at the title run outside that count,
// because their length depends on the machine. The monkey's choices all draw from one generator,
// so adding, removing or reordering a draw changes what an existing seed plays. A failure stored
// in the report is the signal that stops the loops.
class Monkey {
  public:
    using Screen = spirewalk::screens::Screen;

    // The game's own random draws (mazes, stairs, sounds) are reseeded from `seed` when the
    // title first shows, once the loads whose timing varies are over.
    Monkey(engine::App& app, std::uint64_t seed) : app_(app), rng_(seed) { report_.seed = seed; }

    // `frames` is a total compared with the report's own counter, so a second call with the same
    // number returns at once.
    MonkeyReport run(int frames) {
        while (report_.frames < frames && !report_.failure) {
            const Screen before = screen();
            if (before == Screen::Loading) {
                wait_for_loads();
                continue;
            }
            act(before);
            app_.update();
            ++report_.frames;
            check();
            follow();
            const Screen after = screen();
            // A screen change after a failure is not followed up, since the settling at the title
            // could replace the first failure with a later one.
            if (after != before && !report_.failure) {
                entered(after);
            }
        }
        return report_;
    }

  private:
    // Climb heads for the maze's end position and Descend for its start, Wander holds random
    // movement keys and Idle holds none.
    enum class Plan { Wander, Climb, Descend, Idle };

    static constexpr int kLogLength = 24;
    // Wall-clock limit, counted afresh for each wait on loads or on sounds, so that a hang becomes
    // a reported failure.
    static constexpr auto kWaitLimit = std::chrono::seconds(20);

    engine::World& world() { return app_.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }

    // --- random draws ---
    std::uint32_t below(std::uint32_t n) { return gridloom::rng::draw_below(rng_, n); }
    bool chance(std::uint32_t one_in) { return below(one_in) == 0; }
    // percent(90) holds for the draws 0 to 89. Like chance, it uses up one draw whatever the
    // result.
    bool percent(std::uint32_t p) { return below(100) < p; }

    // The stamp is the number of counted frames finished so far. In the first frame, a key tap is
    // logged as frame 0, while the floor change that its update brings is logged as frame 1.
    void note(const std::string& action) {
        report_.recent.push_back("frame " + std::to_string(report_.frames) + ": " + action);
        if (report_.recent.size() > kLogLength) {
            report_.recent.pop_front();
        }
    }

    // --- input ---
    static std::string key_name(engine::KeyCode key) {
        using engine::KeyCode;
        switch (key) {
            case KeyCode::W:
                return "W";
            case KeyCode::A:
                return "A";
            case KeyCode::S:
                return "S";
            case KeyCode::D:
                return "D";
            case KeyCode::E:
                return "E";
            case KeyCode::Escape:
                return "Escape";
            case KeyCode::Equal:
                return "Equal";
            case KeyCode::Minus:
                return "Minus";
            case KeyCode::NumpadAdd:
                return "NumpadAdd";
            case KeyCode::NumpadSubtract:
                return "NumpadSubtract";
            default:
                return "key " + std::to_string(static_cast<int>(key));
        }
    }

    // Holds exactly these movement keys from the next frame on.
    void hold(const std::vector<engine::KeyCode>& keys) {
        // Movement is requested again on many frames; leaving early when nothing changed keeps
        // repeats from pushing useful entries out of the short log.
        if (!keys_.hold(world(), keys)) {
            return;
        }
        std::string names;
        for (engine::KeyCode key : keys_.held()) {
            names += names.empty() ? key_name(key) : "+" + key_name(key);
        }
        note("hold " + (names.empty() ? std::string("nothing") : names));
    }

    void tap(engine::KeyCode key) {
        keys_.tap(world(), key);
        note("tap " + key_name(key));
    }

    // Mostly with the left button; now and then with one that presses no button.
    void click(glm::vec2 at, const std::string& what) {
        const bool left = percent(90);
        // Right and Middle share the remaining 10 percent evenly. Their draw is made only when the
        // left button was not chosen.
        const engine::MouseButton button =
            left ? engine::MouseButton::Left
                 : (percent(50) ? engine::MouseButton::Right : engine::MouseButton::Middle);
        clicks_.start(at, static_cast<int>(below(4)), button);
        note(std::string(left ? "click " : "other-button click ") + what + " at (" +
             std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
             ")");
    }

    // Looked up anew for each click rather than remembered. When no button carries the text the
    // result is empty, and the callers simply do nothing that frame.
    std::optional<glm::vec2> button_centre(std::string_view text) {
        if (const auto button = find_button(world(), text)) {
            return centre(world(), *button);
        }
        return std::nullopt;
    }

    // Anywhere in the window but on the title's Quit button, which would end the program.
    glm::vec2 random_point() {
        const glm::vec2 size = world().resource<engine::WindowInfo>().logical_size;
        const std::optional<engine::Entity> quit = find_button(world(), "Quit");
        for (;;) {
            // Whole pixels from 0 to size - 1. Braces guarantee that x is drawn before y, which
            // function arguments would not, and replaying a seed depends on that order.
            const glm::vec2 at{static_cast<float>(below(static_cast<std::uint32_t>(size.x))),
                               static_cast<float>(below(static_cast<std::uint32_t>(size.y)))};
            if (!quit) {
                return at;
            }
            const engine::ComputedNode& node = box(world(), *quit);
            // A margin of 2 pixels surrounds the button. At position (100, 200) with size (120,
            // 40), points from (98, 198) to (222, 242) are refused and drawn again.
            const glm::vec2 from = node.position - glm::vec2(2.0f);
            const glm::vec2 to = node.position + node.size + glm::vec2(2.0f);
            if (at.x < from.x || at.y < from.y || at.x > to.x || at.y > to.y) {
                return at;
            }
        }
    }

    // Wheel notches, zoom keys and keys the game has no use for.
    void fidget() {
        if (chance(60)) {
            // Gives -3 to 3 notches: a draw of 0 becomes -3 and a draw of 5 becomes 2. Zero is
            // possible and is sent as well.
            const float notches = static_cast<float>(below(7)) - 3.0f;
            send_wheel(world(), notches);
            note("wheel " + std::to_string(static_cast<int>(notches)));
        }
        if (chance(150)) {
            constexpr engine::KeyCode kZoom[] = {engine::KeyCode::Equal, engine::KeyCode::Minus,
                                                 engine::KeyCode::NumpadAdd,
                                                 engine::KeyCode::NumpadSubtract};
            tap(kZoom[below(4)]);
        }
        if (chance(200)) {
            constexpr engine::KeyCode kStray[] = {engine::KeyCode::Q, engine::KeyCode::Space,
                                                  engine::KeyCode::Enter, engine::KeyCode::Tab,
                                                  engine::KeyCode::ArrowUp};
            tap(kStray[below(5)]);
        }
    }

    // --- the screens ---
    void act(Screen now) {
        // Lets go of the previous frame's taps before new ones are made. If this ran after the
        // choices below, a key would go down and up within the same frame.
        keys_.before_frame(world());
        clicks_.before_frame(world());
        switch (now) {
            case Screen::Splash:
                if (chance(40)) {
                    tap(engine::KeyCode::Escape);
                }
                break;
            case Screen::Title:
                act_on_title();
                break;
            case Screen::Gameplay:
                act_in_play();
                break;
            case Screen::Pause:
                act_on_pause();
                break;
            case Screen::Loading:
                break;
        }
        // Runs on whichever screen is showing, so wheel, zoom and stray keys also reach the
        // screens that have no use for them.
        fidget();
    }

    void act_on_title() {
        // No new click is started while one is in progress; otherwise about half the frames are
        // left idle.
        if (clicks_.active() || chance(2)) {
            return;
        }
        // The nested draws leave 75 percent for Play, 17.5 percent for a click anywhere and 7.5
        // percent for a key.
        if (percent(75)) {
            if (const auto play = button_centre("Play")) {
                click(*play, "Play");
            }
        } else if (percent(70)) {
            click(random_point(), "anywhere");
        } else {
            tap(percent(50) ? engine::KeyCode::Escape : engine::KeyCode::E);
        }
    }

    void act_on_pause() {
        if (clicks_.active() || percent(60)) {
            return;
        }
        // One roll is split by rising limits: 0 to 39 continues, 40 to 69 taps Escape, 70 to 89
        // exits and 90 to 99 clicks anywhere. The tests must stay in ascending order.
        const std::uint32_t roll = below(100);
        if (roll < 40) {
            if (const auto resume = button_centre("Continue")) {
                click(*resume, "Continue");
            }
        } else if (roll < 70) {
            tap(engine::KeyCode::Escape);
        } else if (roll < 90) {
            if (const auto leave = button_centre("Exit")) {
                click(*leave, "Exit");
            }
        } else {
            click(random_point(), "anywhere");
        }
    }

    void act_in_play() {
        // These three draws are independent and come before the look-ups, so pausing, clicking and
        // E also happen in the middle of a step or while the tower moves.
        if (chance(400)) {
            tap(engine::KeyCode::Escape);
        }
        if (chance(250)) {
            click(random_point(), "anywhere");
        }
        if (chance(150)) {
            tap(engine::KeyCode::E);
        }
        const auto floor = world()
                               .query<gridloom::maze::Maze, spirewalk::maze::components::MazeConfig,
                                      spirewalk::floor::components::Floor,
                                      engine::Has<spirewalk::floor::components::FloorYTarget>,
                                      engine::With<spirewalk::floor::components::CurrentFloor>>()
                               .single();
        const auto player = world()
                                .query<spirewalk::player::components::CurrentPosition,
                                       spirewalk::player::components::MovementTarget,
                                       engine::With<spirewalk::player::components::Player>>()
                                .single();
        if (!floor || !player) {
            return;
        }
        const auto& [maze, config, number, moving] = *floor;
        const auto& [position, target] = *player;
        // Counts down even while keys are ignored. Setting the counter to 0 anywhere therefore
        // means that a new plan is chosen the next time this line runs.
        if (--plan_frames_ <= 0) {
            choose_plan(number.number);
        }
        // Keys only matter on arrival; a step under way or a moving tower ignores them.
        if (target.target || moving) {
            return;
        }
        switch (plan_) {
            case Plan::Wander:
                // Between changes the keys stay held, so the player keeps pushing the same way for
                // about 12 free frames on average.
                if (chance(12)) {
                    hold(random_keys());
                }
                break;
            case Plan::Idle:
                hold({});
                break;
            case Plan::Climb:
            case Plan::Descend:
                walk_to(maze, config, position.position);
                break;
        }
    }

    void choose_plan(int floor) {
        // Above floor 1 the shares are 45 percent climb, 30 descend, 17 wander and 8 idle. On
        // floor 1 the rolls 45 to 74 fall through to Wander, which then has 47 percent.
        const std::uint32_t roll = below(100);
        if (roll < 45) {
            plan_ = Plan::Climb;
        } else if (roll < 75 && floor > 1) {
            plan_ = Plan::Descend;
        } else if (roll < 92) {
            plan_ = Plan::Wander;
        } else {
            plan_ = Plan::Idle;
        }
        // Idle lasts 20 to 219 frames, the other plans 120 to 1019, so that a walk has time to
        // reach the stairs.
        plan_frames_ = plan_ == Plan::Idle ? 20 + static_cast<int>(below(200))
                                           : 120 + static_cast<int>(below(900));
    }

    // Any held combination, the ones that mean nothing included.
    std::vector<engine::KeyCode> random_keys() {
        using engine::KeyCode;
        std::vector<KeyCode> keys;
        for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) {
            // Each key is drawn on its own, so about 18 percent of the results (0.65 to the fourth
            // power) hold nothing at all.
            if (percent(35)) {
                keys.push_back(key);
            }
        }
        return keys;
    }

    // Along the maze to the stairs; there, E, now and then with a step started at once or
    // under way.
    void walk_to(const gridloom::maze::Maze& maze,
                 const spirewalk::maze::components::MazeConfig& config, gridloom::HexCoord at) {
        const gridloom::HexCoord goal = plan_ == Plan::Climb ? config.end_pos : config.start_pos;
        // The route is searched again from the current tile each time, so nothing stored can go
        // stale when the floor changes.
        if (const auto step = first_step(maze, at, goal)) {
            hold(keys_toward(*step, config.layout.is_flat_topped()));
            return;
        }
        // first_step is empty both on arrival and when no way exists. Being elsewhere than the
        // goal means the second, so the plan is dropped.
        if (at != goal) {
            plan_frames_ = 0;
            return;
        }
        if (percent(75)) {
            hold({});
        } else {
            // In the remaining quarter of cases, the keys for a random open side are held, and E
            // may follow in the same frame.
            const std::vector<gridloom::HexDirection> open = open_sides(maze, at);
            if (!open.empty()) {
                hold(keys_toward(open[below(static_cast<std::uint32_t>(open.size()))],
                                 config.layout.is_flat_topped()));
            }
        }
        if (percent(70)) {
            tap(engine::KeyCode::E);
        }
    }

    // --- between screens ---
    void entered(Screen now) {
        note("now on " + spirewalk::screens::to_string(now));
        if (now == Screen::Pause) {
            ++report_.pauses;
        }
        // Only play entered straight from the title counts as a new game; coming back from Pause
        // does not. The flag is updated after this test, which needs its value from the previous
        // screen.
        if (now == Screen::Gameplay && came_from_title_) {
            ++report_.games;
            plan_frames_ = 0;
        }
        came_from_title_ = now == Screen::Title;
        if (now == Screen::Title) {
            count_title();
        }
    }

    // Quiet at the title: keys and button up, the cursor away, and frames until the sounds
    // have ended. The first count is the one every later visit must match.
    void count_title() {
        // The releases are sent before the updates below, so the game handles them during the
        // settling frames and no held key distorts the count.
        keys_.release_all(world());
        clicks_.cancel(world());
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        int quiet = 0;
        // Needs three silent frames in a row; a single frame with sound sets the count back to 0.
        while (quiet < 3) {
            app_.update();
            quiet = sounds_playing(world()) ? 0 : quiet + 1;
            if (std::chrono::steady_clock::now() > deadline) {
                fail("the sounds at the title never ended");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const TitleCensus census = take_census(world());
        if (!first_title_) {
            first_title_ = census;
            // The salt gives the game a different seed from the monkey's own, so the two
            // generators do not start alike.
            gridloom::rng::thread_rng() = gridloom::rng::SeededRng(report_.seed ^ kGameSalt);
            note("title holds " + describe(census));
        } else if (!(census == *first_title_)) {
            fail("the title holds " + describe(census) + " after a run, " +
                 describe(*first_title_) + " at first");
        }
    }

    void wait_for_loads() {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (screen() == Screen::Loading) {
            app_.update();
            // The rules are still checked here, but frames and fingerprint stay untouched, since
            // the number of updates depends on how fast files load.
            check();
            if (report_.failure) {
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                fail("the loading screen never ended");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // run compares screens only around its own update and would miss this change, so it is
        // reported from here.
        entered(screen());
    }

    // --- the rules, and what the run did ---
    void check() {
        // The monkey keeps its random clicks off Quit, so any request to exit counts as a failure.
        if (app_.should_exit()) {
            fail("the game asked to exit");
            return;
        }
        if (auto broken = broken_run_rule(world())) {
            fail(*broken);
        }
    }

    // Counts the floors climbed and descended and adds the frame to the fingerprint.
    void follow() {
        using spirewalk::floor::components::CurrentFloor;
        using spirewalk::floor::components::Floor;
        // 0 stands for no current floor, as when none has been spawned.
        int floor = 0;
        gridloom::HexCoord at{0, 0};
        for (const Floor& current : world().query<Floor, engine::With<CurrentFloor>>()) {
            floor = current.number;
        }
        for (const auto& position :
             world()
                 .query<spirewalk::player::components::CurrentPosition,
                        engine::With<spirewalk::player::components::Player>>()) {
            at = position.position;
        }
        // Going from 2 to 3 is an ascent and from 3 to 2 a descent. Going from 0 to 1 at the start
        // of a game, or from 3 to 0 when the floors go away, is neither.
        if (floor > last_floor_ && last_floor_ > 0) {
            ++report_.ascents;
        } else if (floor < last_floor_ && floor > 0) {
            ++report_.descents;
        }
        if (floor != last_floor_ && floor > 0) {
            note("on floor " + std::to_string(floor));
            // A new floor, a new plan: up again, back down, or a wander.
            plan_frames_ = 0;
        }
        // Stored only after the comparisons above, which need the floor of the previous counted
        // frame.
        last_floor_ = floor;
        report_.deepest_floor = std::max(report_.deepest_floor, floor);
        for (const std::int64_t value :
             {std::int64_t{static_cast<int>(screen())}, std::int64_t{floor}, std::int64_t{at.x},
              std::int64_t{at.y}}) {
            // Multiplying after each XOR makes the order of values matter, so two runs agree only
            // if they pass through the same states in turn, barring a collision. Overflow wraps,
            // as unsigned arithmetic defines.
            report_.fingerprint =
                (report_.fingerprint ^ static_cast<std::uint64_t>(value)) * 1099511628211ull;
        }
    }

    // Stores the message that ends the run. A later call would overwrite it, so callers return or
    // stop soon after failing.
    void fail(const std::string& why) {
        report_.failure = "seed " + std::to_string(report_.seed) + ", frame " +
                          std::to_string(report_.frames) + ": " + why;
    }

    static constexpr std::uint64_t kGameSalt = 0x9e3779b97f4a7c15ull;

    // Held by reference, so the app must outlive the monkey.
    engine::App& app_;
    gridloom::rng::SeededRng rng_;
    MonkeyReport report_;
    HeldKeys keys_;
    Clicks clicks_;
    Plan plan_ = Plan::Wander;
    // Starts at 0, so the first frame with a floor and a player chooses a plan.
    int plan_frames_ = 0;
    int last_floor_ = 0;
    bool came_from_title_ = false;
    // Empty until the first visit to the title, then never changed: it is the baseline for the
    // later counts.
    std::optional<TitleCensus> first_title_;
};

}  // namespace test_support
