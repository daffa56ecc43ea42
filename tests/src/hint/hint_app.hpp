// A headless gameplay app with the hint plugin: the hint images spawned by the set-up, a
// current floor with known start and end tiles and a standing player.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/app/app.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/floor/components.hpp"
#include "src/hint/assets.hpp"
#include "src/hint/commands.hpp"
#include "src/hint/components.hpp"
#include "src/hint/plugin.hpp"
#include "src/maze/components.hpp"
#include "src/player/components.hpp"
#include "src/screens/gameplay.hpp"
#include "src/screens/screen.hpp"
#include "tests/common/headless_app.hpp"

namespace hint_test {

using gridloom::HexCoord;
using spirewalk::hint::components::Hint;
using spirewalk::hint::components::IdleTimer;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementTarget;
using spirewalk::screens::Screen;

inline constexpr HexCoord kStart{-1, 2};
inline constexpr HexCoord kEnd{3, -1};
inline constexpr HexCoord kElsewhere{0, 0};

class HintApp {
  public:
    // Half-second frames: the 3 s timer finishes in the 7th frame (the first has delta 0).
    explicit HintApp(std::uint8_t floor_number = 1, HexCoord player_at = kStart) {
        test_support::add_headless_clock(app, 0.5f);
        app.insert_state(Screen::Gameplay);
        test_support::add_asset_tracking(app);
        app.add_plugins(spirewalk::hint::plugin);
        app.insert_resource(spirewalk::hint::assets::HintAssets{});
        // Set up once per run, as the gameplay screen does: resuming from the pause does not.
        using spirewalk::screens::gameplay::GameplayInitialized;
        app.add_systems(engine::OnEnter(Screen::Gameplay),
                        engine::SystemConfigs(spirewalk::hint::spawn_hint_command)
                            .run_if(!engine::resource_exists<GameplayInitialized>()));
        app.add_systems(engine::OnEnter(Screen::Gameplay), [](engine::Commands commands) {
            commands.insert_resource(GameplayInitialized{true});
        });
        floor_root =
            app.world().spawn(spirewalk::floor::components::Floor{floor_number},
                              spirewalk::floor::components::CurrentFloor{},
                              spirewalk::maze::components::MazeConfig(kStart, kEnd, 7u, {}, 4u));
        player = app.world().spawn(spirewalk::player::components::Player{},
                                   CurrentPosition{player_at}, MovementTarget{});
    }

    void step(int frames = 1) { test_support::step(app, frames); }

    engine::Visibility visibility(Hint kind) {
        engine::Visibility found = engine::Visibility::Inherited;
        int matches = 0;
        for (auto [visibility, hint] : app.world().query<engine::Visibility, Hint>()) {
            if (hint == kind) {
                found = visibility;
                ++matches;
            }
        }
        return matches == 1 ? found : engine::Visibility::Inherited;
    }
    bool shows(Hint kind) { return visibility(kind) == engine::Visibility::Visible; }
    bool hides(Hint kind) { return visibility(kind) == engine::Visibility::Hidden; }

    const IdleTimer& idle() {
        auto* timer = app.world().query<IdleTimer>().single();
        if (timer == nullptr) {
            throw std::runtime_error("no single IdleTimer");
        }
        return *timer;
    }

    // From a fresh count: hidden through 2.5 s of standing, shown at 3 s.
    bool movement_hint_appears_after_three_seconds() {
        step(5);
        const bool hidden_before = hides(Hint::MovementHint);
        step();
        return hidden_before && shows(Hint::MovementHint);
    }

    void walk_to(HexCoord tile) { app.world().insert(player, MovementTarget{tile}); }
    void arrive() { app.world().insert(player, MovementTarget{}); }

    engine::App app;
    engine::Entity floor_root;
    engine::Entity player;
};

}  // namespace hint_test
