// The top-level plugin.
#include "src/lib.hpp"

namespace spirewalk {

std::string to_string(UpdatePhase phase) {
    switch (phase) {
        case UpdatePhase::TickTimers:
            return "TickTimers";
        case UpdatePhase::RecordInput:
            return "RecordInput";
        case UpdatePhase::Update:
            return "Update";
    }
    return "Update";
}

}  // namespace spirewalk
