// A request to go one floor up or down.
#pragma once

#include <cstdint>

namespace spirewalk::floor::events {

enum class TransitionFloor : std::uint8_t {
    Ascend = 0,
    Descend = 1,
};

// The floor a request leads to from floor `from`: one up or one down, kept within 1 to 255.
constexpr std::uint8_t target_floor(TransitionFloor request, std::uint8_t from) {
    if (request == TransitionFloor::Ascend) {
        return from == 255 ? from : static_cast<std::uint8_t>(from + 1);
    }
    return from <= 1 ? std::uint8_t{1} : static_cast<std::uint8_t>(from - 1);
}

}  // namespace spirewalk::floor::events
