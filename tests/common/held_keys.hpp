// Keys held and tapped through the window's key events: a set held down across frames, and taps
// that go down in the next frame and up in the one after.
#pragma once

#include <set>
#include <vector>

#include "engine/ecs/world.hpp"
#include "engine/input/key_code.hpp"

#include "tests/common/window_input.hpp"

namespace test_support {

class HeldKeys {
  public:
    // Holds exactly `keys` from the next frame on; false when they were held already.
    bool hold(engine::World& world, const std::vector<engine::KeyCode>& keys) {
        const std::set<engine::KeyCode> wanted(keys.begin(), keys.end());
        if (wanted == held_) {
            return false;
        }
        for (engine::KeyCode key : held_) {
            if (!wanted.contains(key)) {
                send_key(world, key, engine::ButtonState::Released);
            }
        }
        for (engine::KeyCode key : wanted) {
            if (!held_.contains(key)) {
                send_key(world, key, engine::ButtonState::Pressed);
            }
        }
        held_ = wanted;
        return true;
    }

    void tap(engine::World& world, engine::KeyCode key) {
        send_key(world, key, engine::ButtonState::Pressed);
        taps_.push_back(key);
    }

    // Before each frame: lets go of the keys tapped before the last one.
    void before_frame(engine::World& world) {
        for (engine::KeyCode key : taps_) {
            send_key(world, key, engine::ButtonState::Released);
        }
        taps_.clear();
    }

    void release_all(engine::World& world) {
        hold(world, {});
        before_frame(world);
    }

    const std::set<engine::KeyCode>& held() const { return held_; }

  private:
    std::set<engine::KeyCode> held_;
    std::vector<engine::KeyCode> taps_;
};

}  // namespace test_support
