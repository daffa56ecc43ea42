// Required components: a component type lists the components it needs with
// `using required = engine::Require<A, B>;`. Inserting it adds each missing one with its default,
// in the listed order, transitively; a component given explicitly keeps its value.
#pragma once

namespace engine {

template <class... Components>
struct Require {};

namespace detail {

template <class T>
concept HasRequired = requires {
    typename T::required;
};

}  // namespace detail
}  // namespace engine
