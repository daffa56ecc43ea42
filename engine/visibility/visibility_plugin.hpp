// Inherited visibility for every entity with a Visibility: recomputed in `PostUpdate` for the
// subtrees that changed. Hidden hides the entity and what inherits from it; Inherited follows
// the parent; Visible shows the entity whatever the parent.
#pragma once

#include <cstdint>

#include "engine/app/plugin.hpp"

namespace engine {

// The system set (in `PostUpdate`) that brings every InheritedVisibility up to date.
enum class VisibilitySet : std::uint8_t { Propagate };

class VisibilityPlugin : public Plugin {
  public:
    void build(App& app) override;
};

}  // namespace engine
