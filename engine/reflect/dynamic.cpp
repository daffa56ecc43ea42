// Dynamic structs and tuple structs: their contents answer the field views, and applying onto a
// dynamic struct adds the fields it lacks.
#include "engine/reflect/dynamic.hpp"

#include <stdexcept>

#include "engine/reflect/detail/kind_ops.hpp"

namespace engine {

namespace detail {

// Serves the reflection views for values whose fields live in boxes rather than in C++ members.
// The two info() functions install these functions in a TypeOps table, and the views call through
// it with an untyped pointer that is cast back to the dynamic type. In a DynamicStruct, names_,
// values_ and index_ must stay in step: slot i of both vectors is one field, and index_ maps its
// name to i. insert() is what grows them, and struct_apply goes through it too.
struct DynamicOps {
    // Writes *field_info only for an index in range, so a caller must test the returned pointer
    // first. The type comes from the box, so neighbouring fields can differ in type.
    static void* boxed_at(std::vector<Boxed>& fields, std::size_t index,
                          const TypeInfo** field_info) {
        if (index >= fields.size()) {
            return nullptr;
        }
        *field_info = &fields[index].type_info();
        return fields[index].as_ptr();
    }
    static DynamicStruct& as_struct(void* value) { return *static_cast<DynamicStruct*>(value); }
    static const DynamicStruct& as_struct(const void* value) {
        return *static_cast<const DynamicStruct*>(value);
    }
    static DynamicTupleStruct& as_tuple(void* value) {
        return *static_cast<DynamicTupleStruct*>(value);
    }
    static const DynamicTupleStruct& as_tuple(const void* value) {
        return *static_cast<const DynamicTupleStruct*>(value);
    }

    static std::size_t struct_field_count(const TypeInfo&, const void* value) {
        return as_struct(value).values_.size();
    }
    static void* struct_field_at(const TypeInfo&, void* value, std::size_t index,
                                 const TypeInfo** field_info) {
        return boxed_at(as_struct(value).values_, index, field_info);
    }
    static std::optional<std::size_t> struct_index_of(const TypeInfo&, const void* value,
                                                      std::string_view name) {
        const auto& index = as_struct(value).index_;
        const auto it = index.find(name);
        if (it == index.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    // The view points into names_, so inserting a new field can invalidate it; copy the name to
    // keep it longer.
    static std::optional<std::string_view> struct_name_at(const TypeInfo&, const void* value,
                                                          std::size_t index) {
        const auto& names = as_struct(value).names_;
        if (index >= names.size()) {
            return std::nullopt;
        }
        return std::string_view(names[index]);
    }
    static const TypeInfo* struct_represented(const TypeInfo&, const void* value) {
        return as_struct(value).represented_;
    }
    // Like a static struct, except that fields it lacks are added as dynamic copies.
    static ApplyResult struct_apply(ReflectMut self, ReflectRef value) {
        if (value.kind() != ReflectKind::Struct) {
            return ApplyError::mismatched_kinds(value.kind(), ReflectKind::Struct);
        }
        DynamicStruct& target = as_struct(self.as_ptr());
        const std::size_t count = value.field_count();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view name = *value.name_at(i);
            const ReflectRef given = *value.field_at(i);
            // A field already present is applied through its own type's table; a missing one is
            // copied in. With a target holding only a, and a value holding a and b, a is updated
            // and b lands in slot 1.
            if (const auto own = self.field(name)) {
                ApplyResult result = own->apply(given);
                // Stops at the first failure without undoing anything: fields updated or added in
                // earlier rounds remain.
                if (!result) {
                    return result;
                }
            } else {
                target.insert(std::string(name), given.to_dynamic());
            }
        }
        return ApplyResult::success();
    }
    static std::optional<Boxed> struct_from_reflect(const TypeInfo&, ReflectRef value) {
        if (value.kind() != ReflectKind::Struct) {
            return std::nullopt;
        }
        return detail::struct_to_dynamic(value);
    }

    static std::size_t tuple_field_count(const TypeInfo&, const void* value) {
        return as_tuple(value).values_.size();
    }
    static void* tuple_field_at(const TypeInfo&, void* value, std::size_t index,
                                const TypeInfo** field_info) {
        return boxed_at(as_tuple(value).values_, index, field_info);
    }
    static const TypeInfo* tuple_represented(const TypeInfo&, const void* value) {
        return as_tuple(value).represented_;
    }
    static std::optional<Boxed> tuple_from_reflect(const TypeInfo&, ReflectRef value) {
        if (value.kind() != ReflectKind::TupleStruct) {
            return std::nullopt;
        }
        return detail::tuple_struct_to_dynamic(value);
    }
};

}  // namespace detail

void DynamicStruct::set_represented_type(const TypeInfo* info) {
    // Null skips the test, so passing it clears the represented type. The throw comes before the
    // assignment, so a refused description leaves the old one in place.
    if (info != nullptr && info->kind() != ReflectKind::Struct) {
        throw std::invalid_argument("a dynamic struct cannot represent " + info->type_path() +
                                    ", which is not a struct");
    }
    represented_ = info;
}

void DynamicStruct::insert(std::string name, Boxed value) {
    // Replacing keeps the slot, so field order is that of first insertion: inserting a, b and then
    // a again leaves a at 0 with the new value and b at 1.
    if (const auto it = index_.find(name); it != index_.end()) {
        values_[it->second] = std::move(value);
        return;
    }
    // The order matters: values_.size() is the new slot only before the push, and name must be
    // copied into the map before it is moved into names_.
    index_.emplace(name, values_.size());
    names_.push_back(std::move(name));
    values_.push_back(std::move(value));
}

void DynamicTupleStruct::set_represented_type(const TypeInfo* info) {
    if (info != nullptr && info->kind() != ReflectKind::TupleStruct) {
        throw std::invalid_argument("a dynamic tuple struct cannot represent " + info->type_path() +
                                    ", which is not a tuple struct");
    }
    represented_ = info;
}

// A field's number is its position here, so fields must be inserted in number order: the first
// gets 0, the next 1.
void DynamicTupleStruct::insert(Boxed value) {
    values_.push_back(std::move(value));
}

TypeInfo Reflect<DynamicStruct>::info() {
    using Ops = detail::DynamicOps;
    detail::TypeOps ops;
    ops.destroy = detail::destroy_value<DynamicStruct>;
    ops.move_assign = detail::move_assign_value<DynamicStruct>;
    ops.field_count = Ops::struct_field_count;
    ops.field_at = Ops::struct_field_at;
    ops.index_of = Ops::struct_index_of;
    ops.name_at = Ops::struct_name_at;
    ops.represented = Ops::struct_represented;
    ops.apply = Ops::struct_apply;
    ops.partial_eq = detail::struct_partial_eq;
    ops.from_reflect = Ops::struct_from_reflect;
    ops.to_dynamic = detail::struct_to_dynamic;
    // The field list stays empty because fields differ from value to value.
    // TypeInfo::field_count() thus gives 0 even when ReflectRef::field_count(), which asks the
    // value, gives more.
    return TypeInfo(ReflectKind::Struct, typeid(DynamicStruct), "engine::DynamicStruct", {}, ops);
}

TypeInfo Reflect<DynamicTupleStruct>::info() {
    using Ops = detail::DynamicOps;
    detail::TypeOps ops;
    ops.destroy = detail::destroy_value<DynamicTupleStruct>;
    ops.move_assign = detail::move_assign_value<DynamicTupleStruct>;
    ops.field_count = Ops::tuple_field_count;
    ops.field_at = Ops::tuple_field_at;
    ops.index_of = detail::no_index_of;
    ops.name_at = detail::no_name_at;
    ops.represented = Ops::tuple_represented;
    ops.apply = detail::tuple_struct_apply;
    ops.partial_eq = detail::tuple_struct_partial_eq;
    ops.from_reflect = Ops::tuple_from_reflect;
    ops.to_dynamic = detail::tuple_struct_to_dynamic;
    return TypeInfo(ReflectKind::TupleStruct, typeid(DynamicTupleStruct),
                    "engine::DynamicTupleStruct", {}, ops);
}

}  // namespace engine
