// The frame clock: how long the last frame took and how long the app has run. The app advances it
// once per frame; systems read it.
#pragma once

#include "engine/time/duration.hpp"

namespace engine {

class Time {
  public:
    // Zero until the first advance.
    Duration delta() const { return delta_; }
    float delta_secs() const { return delta_secs_; }
    Duration elapsed() const { return elapsed_; }
    float elapsed_secs() const { return elapsed_secs_; }

    // Ends a frame that took `delta`.
    void advance_by(Duration delta) {
        delta_ = delta;
        delta_secs_ = delta.as_secs_f32();
        elapsed_ += delta;
        elapsed_secs_ = elapsed_.as_secs_f32();
    }

  private:
    Duration delta_;
    Duration elapsed_;
    // Cached so that the many readers per frame do not convert again.
    float delta_secs_ = 0.0f;
    float elapsed_secs_ = 0.0f;
};

}  // namespace engine
