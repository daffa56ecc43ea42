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

}  // namespace spirewalk
