// The operations shared by every struct, tuple struct and opaque value; builders put them into
// each type's operations table.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/reflect/boxed.hpp"
#include "engine/reflect/reflect_ref.hpp"
#include "engine/reflect/type_info.hpp"

namespace engine::detail {

template <class T>
void destroy_value(void* value) {
    delete static_cast<T*>(value);
}
template <class T>
void move_assign_value(void* destination, void* source) {
    *static_cast<T*>(destination) = std::move(*static_cast<T*>(source));
}

// Field views answered from the description (static structs and tuple structs).
std::size_t described_field_count(const TypeInfo& info, const void* value);
void* described_field_at(const TypeInfo& info, void* value, std::size_t index,
                         const TypeInfo** field_info);
std::optional<std::size_t> described_index_of(const TypeInfo& info, const void* value,
                                              std::string_view name);
std::optional<std::string_view> described_name_at(const TypeInfo& info, const void* value,
                                                  std::size_t index);
const TypeInfo* represents_itself(const TypeInfo& info, const void* value);

// Leaves have no fields.
std::size_t no_field_count(const TypeInfo& info, const void* value);
void* no_field_at(const TypeInfo& info, void* value, std::size_t index,
                  const TypeInfo** field_info);
std::optional<std::size_t> no_index_of(const TypeInfo& info, const void* value,
                                       std::string_view name);
std::optional<std::string_view> no_name_at(const TypeInfo& info, const void* value,
                                           std::size_t index);

// Field by field by name, skipping names the target lacks; stops at the first failing field.
ApplyResult struct_apply(ReflectMut self, ReflectRef value);
// Field by field by index, skipping indexes the target lacks.
ApplyResult tuple_struct_apply(ReflectMut self, ReflectRef value);
std::optional<bool> struct_partial_eq(ReflectRef self, ReflectRef value);
std::optional<bool> tuple_struct_partial_eq(ReflectRef self, ReflectRef value);
Boxed struct_to_dynamic(ReflectRef self);
Boxed tuple_struct_to_dynamic(ReflectRef self);
// Converts each described field of `value` into the matching field of `out`; false when the
// kind is wrong, a field is missing or a field does not convert.
bool fill_struct(const TypeInfo& info, void* out, ReflectRef value);
bool fill_tuple_struct(const TypeInfo& info, void* out, ReflectRef value);

template <class T>
std::optional<Boxed> struct_from_reflect(const TypeInfo& info, ReflectRef value) {
    Boxed out = adopt_boxed(new T{}, info);
    if (!fill_struct(info, out.as_ptr(), value)) {
        return std::nullopt;
    }
    return out;
}
template <class T>
std::optional<Boxed> tuple_struct_from_reflect(const TypeInfo& info, ReflectRef value) {
    Boxed out = adopt_boxed(new T{}, info);
    if (!fill_tuple_struct(info, out.as_ptr(), value)) {
        return std::nullopt;
    }
    return out;
}

ApplyError opaque_mismatch(ReflectRef self, ReflectRef value);

// A leaf takes only a value of exactly its own type, copied whole.
template <class T>
ApplyResult opaque_apply(ReflectMut self, ReflectRef value) {
    const T* given = value.downcast<T>();
    if (given == nullptr) {
        return opaque_mismatch(self, value);
    }
    *self.downcast<T>() = *given;
    return ApplyResult::success();
}
// Types without `==` cannot tell.
template <class T>
std::optional<bool> opaque_partial_eq(ReflectRef self, ReflectRef value) {
    if constexpr (std::equality_comparable<T>) {
        const T* given = value.downcast<T>();
        return given != nullptr && *self.downcast<T>() == *given;
    } else {
        return std::nullopt;
    }
}
template <class T>
std::optional<Boxed> opaque_from_reflect(const TypeInfo& info, ReflectRef value) {
    const T* given = value.downcast<T>();
    if (given == nullptr) {
        return std::nullopt;
    }
    return adopt_boxed(new T(*given), info);
}
template <class T>
Boxed opaque_to_dynamic(ReflectRef self) {
    return adopt_boxed(new T(*self.downcast<T>()), self.type_info());
}

}  // namespace engine::detail
