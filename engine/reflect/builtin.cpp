// The engine's built-in descriptions.
#include "engine/reflect/builtin.hpp"

#include "engine/reflect/builder.hpp"

namespace engine {

// Builds the descriptions of the engine's basic value types in two ways. OpaqueInfo::of returns a
// finished leaf without fields, which takes only a value of exactly its own type: an int32 is not
// widened when applied to an int64. StructInfo::of starts a builder that the field calls extend,
// giving a value whose parts can be reached and changed one at a time.
TypeInfo Reflect<bool>::info() {
    return OpaqueInfo::of<bool>("bool");
}
TypeInfo Reflect<float>::info() {
    return OpaqueInfo::of<float>("float");
}
TypeInfo Reflect<double>::info() {
    return OpaqueInfo::of<double>("double");
}
TypeInfo Reflect<std::int8_t>::info() {
    return OpaqueInfo::of<std::int8_t>("std::int8_t");
}
TypeInfo Reflect<std::int16_t>::info() {
    return OpaqueInfo::of<std::int16_t>("std::int16_t");
}
TypeInfo Reflect<std::int32_t>::info() {
    return OpaqueInfo::of<std::int32_t>("std::int32_t");
}
TypeInfo Reflect<std::int64_t>::info() {
    return OpaqueInfo::of<std::int64_t>("std::int64_t");
}
TypeInfo Reflect<std::uint8_t>::info() {
    return OpaqueInfo::of<std::uint8_t>("std::uint8_t");
}
TypeInfo Reflect<std::uint16_t>::info() {
    return OpaqueInfo::of<std::uint16_t>("std::uint16_t");
}
TypeInfo Reflect<std::uint32_t>::info() {
    return OpaqueInfo::of<std::uint32_t>("std::uint32_t");
}
TypeInfo Reflect<std::uint64_t>::info() {
    return OpaqueInfo::of<std::uint64_t>("std::uint64_t");
}
TypeInfo Reflect<std::string>::info() {
    return OpaqueInfo::of<std::string>("std::string");
}
TypeInfo Reflect<Duration>::info() {
    return OpaqueInfo::of<Duration>("engine::Duration");
}
TypeInfo Reflect<TimerMode>::info() {
    return OpaqueInfo::of<TimerMode>("engine::TimerMode");
}
// A timer's state only changes through its own operations (ticks keep elapsed, finished and
// the per-tick count consistent), so it is one value rather than a struct of loose fields.
TypeInfo Reflect<Timer>::info() {
    return OpaqueInfo::of<Timer>("engine::Timer");
}

// The builder converts itself to a TypeInfo on return. Call order sets the indexes, red 0 to alpha
// 3.
TypeInfo Reflect<Color>::info() {
    return StructInfo::of<Color>("engine::Color")
        .field("red", &Color::red)
        .field("green", &Color::green)
        .field("blue", &Color::blue)
        .field("alpha", &Color::alpha);
}

// Struct operations check the kind and match fields by name, so a Color can be applied here when
// the channel types agree; the numbers are then taken over as they are.
TypeInfo Reflect<LinearRgba>::info() {
    return StructInfo::of<LinearRgba>("engine::LinearRgba")
        .field("red", &LinearRgba::red)
        .field("green", &LinearRgba::green)
        .field("blue", &LinearRgba::blue)
        .field("alpha", &LinearRgba::alpha);
}

}  // namespace engine
