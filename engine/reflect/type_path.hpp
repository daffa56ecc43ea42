// Type path texts: the short name, the module path and the crate (the top-level module) under
// which a type is known to inspection tools and to the generic types built over it.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Specialise for a type to give it its texts:
//   template <> struct engine::TypePath<HintAssets> {
//       static constexpr std::string_view short_name = "HintAssets";
//       static constexpr std::string_view module_path = "spirewalk::hint::assets";
//   };
template <class T>
struct TypePath;

template <class T>
concept HasTypePath = requires {
    { TypePath<T>::short_name } -> std::convertible_to<std::string_view>;
    { TypePath<T>::module_path } -> std::convertible_to<std::string_view>;
};

namespace detail {

// The part of a module path before its first "::" (the whole path when it has none).
std::string_view crate_of(std::string_view module_path);
// Splits "a::b::Name<x::Y>" at its last "::" outside angle brackets: {"a::b", "Name<x::Y>"}.
// A path without one has no module.
struct SplitPath {
    std::optional<std::string_view> module_path;
    std::string_view short_name;
};
SplitPath split_type_path(std::string_view type_path);

}  // namespace detail

template <HasTypePath T>
constexpr std::string_view short_type_path() {
    return TypePath<T>::short_name;
}
template <HasTypePath T>
constexpr std::string_view module_path() {
    return TypePath<T>::module_path;
}
// The module path, "::" and the short name.
template <HasTypePath T>
std::string type_path() {
    std::string path(TypePath<T>::module_path);
    path += "::";
    path += TypePath<T>::short_name;
    return path;
}
// Worked out from the module path on every call.
template <HasTypePath T>
std::string_view crate_name() {
    return detail::crate_of(TypePath<T>::module_path);
}

}  // namespace engine
