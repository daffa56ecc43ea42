// Required components: a component type lists the components it needs with
// `using required = engine::Require<A, B>;`. Inserting it adds each missing one with its default,
// in the listed order, transitively; a component given explicitly keeps its value.
// A type that cannot hold a member alias (an enumeration) specialises `RequiredComponents`:
//   template <> struct engine::RequiredComponents<Mode> { using type = Require<A>; };
#pragma once

#include <type_traits>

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

// ---- the required components of a fresh entity, worked out at compile time ----

template <class... T>
struct TypeList {};

template <class T, class List>
inline constexpr bool list_contains = false;
template <class T, class... U>
inline constexpr bool list_contains<T, TypeList<U...>> = (std::is_same_v<T, U> || ...);

template <class... T>
inline constexpr bool all_distinct = true;
template <class T, class... Rest>
inline constexpr bool all_distinct<T, Rest...> =
    !list_contains<T, TypeList<Rest...>> && all_distinct<Rest...>;

// The direct requirements of `T` as a TypeList (empty when it has none).
template <class T>
struct DirectRequired {
    using type = TypeList<>;
};
template <HasRequired T>
struct DirectRequired<T> {
    template <class L>
    struct ToList;
    template <class... R>
    struct ToList<Require<R...>> {
        using type = TypeList<R...>;
    };
    using type = typename ToList<typename RequiredListOf<T>::type>::type;
};

template <class... Lists>
struct Concat {
    using type = TypeList<>;
};
template <class... A>
struct Concat<TypeList<A...>> {
    using type = TypeList<A...>;
};
template <class... A, class... B, class... Rest>
struct Concat<TypeList<A...>, TypeList<B...>, Rest...> {
    using type = typename Concat<TypeList<A..., B...>, Rest...>::type;
};

// Walks `Pending` depth first, as inserting one requirement after another does: a requirement
// already present is skipped with its own requirements, a missing one is added and its own
// requirements come next. `Added` collects the missing ones in the order they are inserted.
template <class Have, class Added, class Pending>
struct AddMissing {
    using type = Added;
};
template <class... H, class... A, class R, class... Rest>
struct AddMissing<TypeList<H...>, TypeList<A...>, TypeList<R, Rest...>> {
    using type =
        typename std::conditional_t<list_contains<R, TypeList<H...>>,
                                    AddMissing<TypeList<H...>, TypeList<A...>, TypeList<Rest...>>,
                                    AddMissing<TypeList<H..., R>, TypeList<A..., R>,
                                               typename Concat<typename DirectRequired<R>::type,
                                                               TypeList<Rest...>>::type>>::type;
};

// The components that inserting `C...` into an entity holding nothing adds as defaults.
template <class... C>
using MissingRequired =
    typename AddMissing<TypeList<C...>, TypeList<>,
                        typename Concat<typename DirectRequired<C>::type...>::type>::type;

}  // namespace detail
}  // namespace engine
