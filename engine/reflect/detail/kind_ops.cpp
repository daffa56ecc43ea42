// Apply, compare, convert and copy for structs and tuple structs, written against the
// reflected views so that static and dynamic values share them.
#include "engine/reflect/detail/kind_ops.hpp"

#include "engine/reflect/dynamic.hpp"

namespace engine::detail {

// Answers field queries from a TypeInfo and builds the struct and tuple struct operations on top
// of them. Apply and compare share one walk each over the fields of the given value, and a small
// lambda finds the matching own field, by name for structs and by index for tuple structs.
// Conversion walks the described fields of the target type instead, so it is stricter about
// missing ones. Nested values are handled by calling the field's own operation, which recurses
// down to the leaves.
std::size_t described_field_count(const TypeInfo& info, const void*) {
    return info.field_count();
}

// On an unknown index the result is null and field_info is left unwritten, so callers must test
// the pointer first.
void* described_field_at(const TypeInfo& info, void* value, std::size_t index,
                         const TypeInfo** field_info) {
    const FieldInfo* field = info.field_at(index);
    if (field == nullptr) {
        return nullptr;
    }
    *field_info = &field->type_info();
    return field->reach(value);
}

std::optional<std::size_t> described_index_of(const TypeInfo& info, const void*,
                                              std::string_view name) {
    return info.index_of(name);
}

std::optional<std::string_view> described_name_at(const TypeInfo& info, const void*,
                                                  std::size_t index) {
    const FieldInfo* field = info.field_at(index);
    // Tuple struct fields are stored without a name, so a valid index can still give nothing.
    if (field == nullptr || !field->name()) {
        return std::nullopt;
    }
    return std::string_view(*field->name());
}

const TypeInfo* represents_itself(const TypeInfo& info, const void*) {
    return &info;
}

std::size_t no_field_count(const TypeInfo&, const void*) {
    return 0;
}
void* no_field_at(const TypeInfo&, void*, std::size_t, const TypeInfo**) {
    return nullptr;
}
std::optional<std::size_t> no_index_of(const TypeInfo&, const void*, std::string_view) {
    return std::nullopt;
}
std::optional<std::string_view> no_name_at(const TypeInfo&, const void*, std::size_t) {
    return std::nullopt;
}

namespace {

// Applies each field of `value` (of the `expected` kind) onto the own field `own_field` finds
// for it, skipping those it finds none for; the first failing field ends the walk.
template <class OwnField>
ApplyResult apply_fields(ReflectRef value, ReflectKind expected, OwnField own_field) {
    if (value.kind() != expected) {
        return ApplyError::mismatched_kinds(value.kind(), expected);
    }
    const std::size_t count = value.field_count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<ReflectMut> own = own_field(i);
        if (!own) {
            // Applying {x, z} onto {x, y} sets x, skips z and leaves y as it was.
            continue;
        }
        ApplyResult result = own->apply(*value.field_at(i));
        // Fields applied before the failing one keep their new values; nothing is rolled back.
        if (!result) {
            return result;
        }
    }
    return ApplyResult::success();
}

// Equal when `value` has the kind and as many fields, and each compares equal to the own field
// `own_field` finds for it; the first undecidable or unequal field decides.
template <class OwnField>
std::optional<bool> compare_fields(ReflectRef self, ReflectRef value, ReflectKind expected,
                                   OwnField own_field) {
    // The walk below visits only the fields of value, so without the count check {x} would equal
    // {x, y} whenever x matched.
    if (value.kind() != expected || value.field_count() != self.field_count()) {
        return false;
    }
    const std::size_t count = value.field_count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<ReflectRef> own = own_field(i);
        if (!own) {
            return false;
        }
        const std::optional<bool> result = own->reflect_partial_eq(*value.field_at(i));
        // Order matters: an undecidable field followed by an unequal one gives no answer, while
        // the reverse order gives false.
        if (!result.has_value() || !*result) {
            return result;
        }
    }
    return true;
}

}  // namespace

ApplyResult struct_apply(ReflectMut self, ReflectRef value) {
    // Dereferencing the name relies on apply_fields checking the kind before it calls the lambda,
    // since tuple struct fields have no name.
    return apply_fields(value, ReflectKind::Struct,
                        [&](std::size_t i) { return self.field(*value.name_at(i)); });
}

ApplyResult tuple_struct_apply(ReflectMut self, ReflectRef value) {
    return apply_fields(value, ReflectKind::TupleStruct,
                        [&](std::size_t i) { return self.field_at(i); });
}

std::optional<bool> struct_partial_eq(ReflectRef self, ReflectRef value) {
    return compare_fields(self, value, ReflectKind::Struct,
                          [&](std::size_t i) { return self.field(*value.name_at(i)); });
}

std::optional<bool> tuple_struct_partial_eq(ReflectRef self, ReflectRef value) {
    return compare_fields(self, value, ReflectKind::TupleStruct,
                          [&](std::size_t i) { return self.field_at(i); });
}

Boxed struct_to_dynamic(ReflectRef self) {
    DynamicStruct copy;
    // For a described struct this is its own TypeInfo, which ties the dynamic copy to the type it
    // came from.
    copy.set_represented_type(self.represented_type());
    const std::size_t count = self.field_count();
    for (std::size_t i = 0; i < count; ++i) {
        // The name is copied into a string of its own, and a nested struct field becomes a dynamic
        // struct in turn.
        copy.insert(std::string(*self.name_at(i)), self.field_at(i)->to_dynamic());
    }
    return Boxed::make(std::move(copy));
}

Boxed tuple_struct_to_dynamic(ReflectRef self) {
    DynamicTupleStruct copy;
    copy.set_represented_type(self.represented_type());
    const std::size_t count = self.field_count();
    for (std::size_t i = 0; i < count; ++i) {
        // No index is passed, so fields must be inserted in ascending order to keep their
        // positions.
        copy.insert(self.field_at(i)->to_dynamic());
    }
    return Boxed::make(std::move(copy));
}

namespace {

bool convert_into(const FieldInfo& field, void* out, std::optional<ReflectRef> given) {
    // Empty when the given value has no matching field, which fails the whole conversion.
    if (!given) {
        return false;
    }
    const TypeInfo& field_type = field.type_info();
    std::optional<Boxed> converted = field_type.ops().from_reflect(field_type, *given);
    if (!converted) {
        return false;
    }
    // move_assign casts both pointers to the field's type, so the box must hold exactly that type
    // and out must be an instance of the type that owns the field. The box then destroys the
    // moved-from value.
    field_type.ops().move_assign(field.reach(out), converted->as_ptr());
    return true;
}

}  // namespace

// On false, out may already hold some converted fields; struct_from_reflect passes a fresh value
// and drops it on failure.
bool fill_struct(const TypeInfo& info, void* out, ReflectRef value) {
    if (value.kind() != ReflectKind::Struct) {
        return false;
    }
    // Walking the described fields means extras are ignored: for a type {x, y}, a value {x, y, z}
    // converts but {x} fails at y.
    for (const FieldInfo& field : info.fields()) {
        if (!convert_into(field, out, value.field(*field.name()))) {
            return false;
        }
    }
    return true;
}

bool fill_tuple_struct(const TypeInfo& info, void* out, ReflectRef value) {
    if (value.kind() != ReflectKind::TupleStruct) {
        return false;
    }
    for (const FieldInfo& field : info.fields()) {
        // Matching is by position, so a three-field value can fill a two-field type, but not the
        // other way round.
        if (!convert_into(field, out, value.field_at(field.index()))) {
            return false;
        }
    }
    return true;
}

// The path of the given value goes first and that of the target second, the same order
// apply_fields uses for kinds.
ApplyError opaque_mismatch(ReflectRef self, ReflectRef value) {
    return ApplyError::mismatched_types(value.type_info().type_path(),
                                        self.type_info().type_path());
}

}  // namespace engine::detail
