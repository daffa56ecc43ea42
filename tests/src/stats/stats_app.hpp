// A headless gameplay app with the statistics plugin, a current floor and helpers to move
// between screens and to simulate floor transitions.
#pragma once

#include <cstdint>

#include "engine/app/app.hpp"

#include "src/floor/components.hpp"
#include "src/floor/resources.hpp"
#include "src/screens/gameplay.hpp"
#include "src/screens/screen.hpp"
#include "src/stats/plugin.hpp"
#include "src/stats/resources.hpp"
#include "tests/common/headless_app.hpp"

namespace stats_test {

using spirewalk::floor::resources::HighestFloor;
using spirewalk::screens::Screen;
using spirewalk::stats::resources::FloorTimer;
using spirewalk::stats::resources::Score;
using spirewalk::stats::resources::TotalTimer;

class StatsApp {
  public:
    // Frames advance by `step` seconds; a quarter or a half second keeps the sums exact.
    explicit StatsApp(float step = 0.5f) {
        test_support::add_headless_clock(app, step);
        app.insert_state(Screen::Gameplay);
        app.insert_resource(HighestFloor{1});
        app.add_plugins(spirewalk::stats::plugin);
        floor_root = app.world().spawn(spirewalk::floor::components::Floor{1},
                                       spirewalk::floor::components::CurrentFloor{});
    }

    void step(int frames = 1) { test_support::step(app, frames); }

    // What the floor systems do for every accepted transition: write the highest floor, which
    // marks it changed even when the value stays the same.
    void transition_to_highest(std::uint8_t highest) {
        app.world().resource_mut<HighestFloor>().write().number = highest;
    }

    // Requests a screen; it is entered in the next frame.
    void request(Screen screen) {
        app.world().resource_mut<engine::NextState<Screen>>().write().set(screen);
    }

    std::uint64_t score() { return app.world().resource<Score>().value; }
    float floor_secs() { return app.world().resource<FloorTimer>().timer.elapsed_secs(); }
    float total_secs() { return app.world().resource<TotalTimer>().timer.elapsed_secs(); }

    engine::App app;
    engine::Entity floor_root;
};

}  // namespace stats_test
