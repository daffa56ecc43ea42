// Shared set-up for the floor tests: the maze and floor plugins on a headless app on the
// Gameplay screen, with floor 1 spawned as the set-up does, and lookups by floor number.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/transform/transform.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/floor/components.hpp"
#include "src/floor/events.hpp"
#include "src/floor/plugin.hpp"
#include "src/floor/resources.hpp"
#include "src/maze/commands.hpp"
#include "src/maze/components.hpp"
#include "src/maze/plugin.hpp"
#include "src/screens/screen.hpp"
#include "tests/common/headless_app.hpp"

namespace test_support::floor {

using spirewalk::floor::events::TransitionFloor;

// What a system in `Last` saw in each frame: whether `HighestFloor` was written, and every
// transition request.
struct Observed {
    std::vector<bool> highest_changed;
    std::vector<TransitionFloor> requests;
};

class Tower : public ::testing::Test {
  protected:
    // Builds the app and floor 1, and runs the first, zero-length frame.
    void build(float step = 1.0f / 60.0f) {
        add_headless_clock(app, step);
        app.insert_state(spirewalk::screens::Screen::Gameplay);
        app.insert_resource(engine::Assets<engine::Mesh>{});
        app.insert_resource(engine::Assets<engine::StandardMaterial>{});
        app.add_plugins(spirewalk::maze::plugin, spirewalk::floor::plugin);
        app.init_resource<Observed>();
        app.add_systems(
            engine::Last,
            [](engine::Res<spirewalk::floor::resources::HighestFloor> highest,
               engine::EventReader<TransitionFloor> requests, engine::ResMut<Observed> observed) {
                observed.write().highest_changed.push_back(highest.is_changed());
                for (const TransitionFloor* request : requests.read()) {
                    observed.write().requests.push_back(*request);
                }
            });
        spirewalk::maze::spawn_level_command(app.world());
        step_frames();
    }

    // A request as the player's key sends it, in an earlier frame after the floor systems ran.
    void send(TransitionFloor request) {
        app.world().resource<engine::Events<TransitionFloor>>().send(request);
    }
    void step_frames(int frames = 1) { step(app, frames); }
    // Steps until no floor moves; returns how many frames that took.
    int step_until_rest(int limit = 1000) {
        int frames = 0;
        while (any_moving() && frames < limit) {
            step_frames();
            ++frames;
        }
        return frames;
    }

    engine::Entity root(std::uint8_t number) {
        for (auto [entity, floor] :
             app.world()
                 .query<engine::Entity, spirewalk::floor::components::Floor,
                        engine::With<spirewalk::maze::components::HexMaze>>()) {
            if (floor.number == number) {
                return entity;
            }
        }
        ADD_FAILURE() << "no floor " << int(number);
        return engine::Entity::placeholder();
    }
    std::size_t floor_count() {
        return app.world()
            .query<engine::Entity, engine::With<spirewalk::maze::components::HexMaze>>()
            .count();
    }
    float height(std::uint8_t number) {
        return app.world().get<engine::Transform>(root(number))->translation.y;
    }
    const spirewalk::floor::components::FloorYTarget* target(std::uint8_t number) {
        return app.world().get<spirewalk::floor::components::FloorYTarget>(root(number));
    }
    bool any_moving() {
        return !app.world()
                    .query<engine::Entity,
                           engine::With<spirewalk::floor::components::FloorYTarget>>()
                    .is_empty();
    }
    engine::Visibility visibility(std::uint8_t number) {
        return *app.world().get<engine::Visibility>(root(number));
    }
    // The number of the single current floor; 0 when there is not exactly one.
    std::uint8_t current() {
        const auto* floor = app.world()
                                .query<spirewalk::floor::components::Floor,
                                       engine::With<spirewalk::floor::components::CurrentFloor>>()
                                .single();
        return floor == nullptr ? 0 : floor->number;
    }
    std::uint8_t highest() {
        return app.world().resource<spirewalk::floor::resources::HighestFloor>().number;
    }
    const spirewalk::maze::components::MazeConfig& config(std::uint8_t number) {
        return *app.world().get<spirewalk::maze::components::MazeConfig>(root(number));
    }
    Observed& observed() { return app.world().resource<Observed>(); }
    bool highest_changed_last_frame() { return observed().highest_changed.back(); }

    engine::App app;
};

}  // namespace test_support::floor
