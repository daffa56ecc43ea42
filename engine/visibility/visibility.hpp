// Whether an entity is drawn: its own setting and the result inherited through the hierarchy.
#pragma once

#include <cstdint>

#include "engine/ecs/required.hpp"

namespace engine {

enum class Visibility : std::uint8_t {
    // Visible exactly when the parent is (a root counts as having a visible parent).
    Inherited,
    Hidden,
    // Visible whatever the parent.
    Visible,
};

struct InheritedVisibility {
    bool visible = true;

    static constexpr InheritedVisibility shown() { return {true}; }
    static constexpr InheritedVisibility hidden() { return {false}; }
    friend bool operator==(const InheritedVisibility&, const InheritedVisibility&) = default;
};

// Every entity with a Visibility gets an InheritedVisibility, kept up to date by the visibility
// plugin.
template <>
struct RequiredComponents<Visibility> {
    using type = Require<InheritedVisibility>;
};

// An entity's inherited visibility from its own setting and its parent's result; roots pass
// the default (visible).
constexpr InheritedVisibility inherit_visibility(
    Visibility own, InheritedVisibility parent = InheritedVisibility::shown()) {
    switch (own) {
        case Visibility::Hidden:
            return InheritedVisibility::hidden();
        case Visibility::Visible:
            return InheritedVisibility::shown();
        case Visibility::Inherited:
            break;
    }
    return parent;
}

}  // namespace engine
