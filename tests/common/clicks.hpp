// Clicks given through the window's input, one frame at a time: the cursor onto the point, a
// mouse button down in the next frame and up some frames later.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ecs/world.hpp"
#include "engine/input/input_events.hpp"

#include "tests/common/window_input.hpp"

namespace test_support {

class Clicks {
  public:
    bool active() const { return active_; }

    // Starts a click at `at` whose button stays down for `hold` frames after the press.
    void start(glm::vec2 at, int hold, engine::MouseButton button = engine::MouseButton::Left) {
        at_ = at;
        hold_ = hold;
        button_ = button;
        frame_ = 0;
        active_ = true;
    }

    // Before each frame: the next move of the click in progress.
    void before_frame(engine::World& world) {
        if (!active_) {
            return;
        }
        if (frame_ == 0) {
            move_cursor(world, at_);
        } else if (frame_ == 1) {
            send_mouse_button(world, button_, engine::ButtonState::Pressed);
        } else if (frame_ >= 2 + hold_) {
            send_mouse_button(world, button_, engine::ButtonState::Released);
            active_ = false;
        }
        ++frame_;
    }

    // Lets go of a click in progress and takes the cursor out of the window.
    void cancel(engine::World& world) {
        if (active_ && frame_ >= 2) {
            send_mouse_button(world, button_, engine::ButtonState::Released);
        }
        active_ = false;
        move_cursor(world, std::nullopt);
    }

  private:
    glm::vec2 at_{0.0f, 0.0f};
    int hold_ = 0;
    engine::MouseButton button_ = engine::MouseButton::Left;
    int frame_ = 0;
    bool active_ = false;
};

}  // namespace test_support
