// World placement for every entity with a Transform: GlobalTransform = parent's GlobalTransform
// times the entity's Transform, recomputed in `PostUpdate` for the subtrees that changed.
#pragma once

#include <cstdint>

#include "engine/app/plugin.hpp"

namespace engine {

// The system set (in `PostUpdate`) that brings every GlobalTransform up to date; systems that
// read world placements in `PostUpdate` run after it.
enum class TransformSet : std::uint8_t { Propagate };

class TransformPlugin : public Plugin {
  public:
    void build(App& app) override;
};

}  // namespace engine
