// The top-level plugin: engine settings, the update phases and the game plugins in order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/app.hpp"

namespace spirewalk {

// The three phases of the per-frame update, chained in this order.
enum class UpdatePhase : std::uint8_t {
    TickTimers = 0,
    RecordInput = 1,
    Update = 2,
};

std::string to_string(UpdatePhase phase);

// The game as one plugin; an app holds one.
class AppPlugin final : public engine::Plugin {
  public:
    void build(engine::App& app) override;
    std::string name() const override { return "spirewalk::AppPlugin"; }
};

// Sets the background (clear) colour once at start-up.
void load_background(engine::Commands commands);

// The program: builds the app, runs it until it exits, and returns its exit value.
engine::AppExit run_app();

}  // namespace spirewalk
