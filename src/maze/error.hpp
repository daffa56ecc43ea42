// The maze module's errors. Only a failed generation is ever reported, as a logged message.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "engine/ecs/entity.hpp"

namespace spirewalk::maze {

struct MazeError {
    // No floor root carries this number.
    struct FloorNotFound {
        std::uint8_t floor = 0;
    };
    // The maze of a floor could not be built.
    struct GenerationFailed {
        std::uint16_t radius = 0;
        std::uint64_t seed = 0;
    };
    struct TileNotFound {
        engine::Entity entity;
    };
    struct AssetCreationFailed {};
    struct ConfigurationError {
        std::string message;
    };
    // Any other failure: a general error value, described by its own text. Shared, so that
    // the error stays copyable whatever the failure's type.
    struct Other {
        std::shared_ptr<const std::exception> error;
    };

    std::variant<FloorNotFound, GenerationFailed, TileNotFound, AssetCreationFailed,
                 ConfigurationError, Other>
        value;
};

// The debug text, e.g. "FloorNotFound(3)" or "GenerationFailed { radius: 6, seed: 42 }".
std::string to_string(const MazeError& error);

}  // namespace spirewalk::maze
