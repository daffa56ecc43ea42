// Component types with required components, shared by the world and spawn tests.
#pragma once

#include "engine/ecs/required.hpp"

namespace required_types {

struct Speed {
    float value = 100.0f;
};
struct Target {
    int tile = -1;
};
struct Walker {
    using required = engine::Require<Speed, Target>;
};
struct Leader {
    using required = engine::Require<Walker>;
};

}  // namespace required_types
