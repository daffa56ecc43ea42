// Keyboard and mouse state for systems: button-input resources fed from this frame's input
// events at the start of the update.
#pragma once

#include <cstdint>

#include "engine/app/plugin.hpp"

namespace engine {

// The system set (in `PreUpdate`) that turns input events into button state; whatever sends
// input events runs before it, whatever reads button state after it.
enum class InputSet : std::uint8_t { Apply };

// Resources `ButtonInput<KeyCode>` and `ButtonInput<MouseButton>`; events `KeyboardInput`,
// `MouseButtonInput`, `MouseWheel` and `CursorMoved`. A button is just pressed (or released)
// for exactly the update in which its event arrived.
class InputPlugin : public Plugin {
  public:
    void build(App& app) override;
};

}  // namespace engine
