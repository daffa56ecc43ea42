// Descriptions of the engine's own value types: numbers, booleans and strings, Duration,
// Timer and TimerMode (opaque: read, written, compared and converted whole), and the colours
// Color and LinearRgba (structs of their four channels).
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/type_info.hpp"
#include "engine/render/color.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/timer.hpp"

namespace engine {

#define ENGINE_REFLECT_BUILTIN(Type) \
    template <>                      \
    struct Reflect<Type> {           \
        static TypeInfo info();      \
    }

ENGINE_REFLECT_BUILTIN(bool);
ENGINE_REFLECT_BUILTIN(float);
ENGINE_REFLECT_BUILTIN(double);
ENGINE_REFLECT_BUILTIN(std::int8_t);
ENGINE_REFLECT_BUILTIN(std::int16_t);
ENGINE_REFLECT_BUILTIN(std::int32_t);
ENGINE_REFLECT_BUILTIN(std::int64_t);
ENGINE_REFLECT_BUILTIN(std::uint8_t);
ENGINE_REFLECT_BUILTIN(std::uint16_t);
ENGINE_REFLECT_BUILTIN(std::uint32_t);
ENGINE_REFLECT_BUILTIN(std::uint64_t);
ENGINE_REFLECT_BUILTIN(std::string);
ENGINE_REFLECT_BUILTIN(Duration);
ENGINE_REFLECT_BUILTIN(TimerMode);
ENGINE_REFLECT_BUILTIN(Timer);
ENGINE_REFLECT_BUILTIN(Color);
ENGINE_REFLECT_BUILTIN(LinearRgba);

#undef ENGINE_REFLECT_BUILTIN

}  // namespace engine
