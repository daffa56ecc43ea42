// Required components: a component type lists the components it needs with
// `using required = engine::Require<A, B>;`. Inserting it adds each missing one with its default,
// in the listed order, transitively; a component given explicitly keeps its value.
// A type that cannot hold a member alias (an enumeration) specialises `RequiredComponents`:
//   template <> struct engine::RequiredComponents<Mode> { using type = Require<A>; };
#pragma once

namespace engine {

template <class... Components>
struct Require {};

template <class T>
struct RequiredComponents {};

namespace detail {

template <class T>
concept HasRequiredMember = requires {
    typename T::required;
};

template <class T>
struct RequiredListOf : RequiredComponents<T> {};
template <HasRequiredMember T>
struct RequiredListOf<T> {
    using type = typename T::required;
};

template <class T>
concept HasRequired = requires {
    typename RequiredListOf<T>::type;
};

}  // namespace detail
}  // namespace engine
