// Names of the reflected kinds and readable apply errors.
#include "engine/reflect/kind.hpp"

namespace engine {

// Builds the text of apply errors from their parts. Both factories set a reason and just the
// fields that go with it, leaving the others at their defaults, so errors with the same cause
// compare equal; message() reads the pair that the reason selects.
std::string_view kind_name(ReflectKind kind) {
    switch (kind) {
        case ReflectKind::Struct:
            return "struct";
        case ReflectKind::TupleStruct:
            return "tuple struct";
        case ReflectKind::Opaque:
            return "opaque value";
    }
    // Reached only for a value outside the three enumerators, such as one made by a cast.
    return "unknown";
}

ApplyError ApplyError::mismatched_kinds(ReflectKind from, ReflectKind to) {
    ApplyError error;
    error.reason = Reason::MismatchedKinds;
    error.from_kind = from;
    error.to_kind = to;
    return error;
}

ApplyError ApplyError::mismatched_types(std::string from, std::string to) {
    ApplyError error;
    error.reason = Reason::MismatchedTypes;
    error.from_type = std::move(from);
    error.to_type = std::move(to);
    return error;
}

std::string ApplyError::message() const {
    if (reason == Reason::MismatchedKinds) {
        return "cannot apply a " + std::string(kind_name(from_kind)) + " to a " +
               std::string(kind_name(to_kind));
    }
    return "cannot apply a value of type " + from_type + " to a value of type " + to_type;
}

}  // namespace engine
