// Names of load states, for messages.
#include "engine/assets/load_state.hpp"

namespace engine {

// Maps a load state to a string literal, which the caller must not free; a value outside the enum
// gives "?".
const char* to_string(LoadState state) {
    switch (state) {
        case LoadState::NotLoaded:
            return "NotLoaded";
        case LoadState::Loading:
            return "Loading";
        case LoadState::Loaded:
            return "Loaded";
        case LoadState::Failed:
            return "Failed";
    }
    return "?";
}

}  // namespace engine
