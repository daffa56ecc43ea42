// Components of the interface theme.
#pragma once

#include "engine/reflect/builder.hpp"
#include "engine/render/color.hpp"

namespace spirewalk::theme::components {

// The background colours a button takes for each of its interaction states.
struct InteractionPalette {
    engine::Color none;
    engine::Color hovered;
    engine::Color pressed;

    friend bool operator==(const InteractionPalette&, const InteractionPalette&) = default;
};

}  // namespace spirewalk::theme::components

template <>
struct engine::Reflect<spirewalk::theme::components::InteractionPalette> {
    static TypeInfo info() {
        using T = spirewalk::theme::components::InteractionPalette;
        return StructInfo::of<T>("spirewalk::theme::components::InteractionPalette")
            .field("none", &T::none)
            .field("hovered", &T::hovered)
            .field("pressed", &T::pressed)
            .component();
    }
};
