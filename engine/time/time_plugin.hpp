// Advances the frame clock in `First`: by the real time between frames, or by a fixed step that
// headless runs and tests choose.
#pragma once

#include <optional>

#include "engine/app/plugin.hpp"
#include "engine/time/duration.hpp"

namespace engine {

// How `Time` advances each frame after the first (whose delta is always zero).
struct TimeUpdateStrategy {
    std::optional<Duration> manual_step;  // none: the real time since the previous frame

    static TimeUpdateStrategy automatic() { return {}; }
    static TimeUpdateStrategy manual(Duration step) { return {step}; }
};

class TimePlugin final : public Plugin {
  public:
    void build(App& app) override;
    std::string name() const override { return "engine::TimePlugin"; }
};

}  // namespace engine
