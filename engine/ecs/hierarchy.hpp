// Parent and child links between entities. Children keep the order in which they were added.
#pragma once

#include <vector>

#include "engine/ecs/entity.hpp"

namespace engine {

struct Parent {
    Entity entity;
};

struct Children {
    std::vector<Entity> entities;
};

}  // namespace engine
