// Reflected views: every question is answered by the value's own operations table.
#include "engine/reflect/reflect_ref.hpp"

#include "engine/reflect/boxed.hpp"

namespace engine {

namespace detail {
// Turns calls on a view into calls through the TypeOps table of its description, so the same views
// serve static and dynamic values. Lookups by name first ask for an index and then share the path
// by index, where a null field pointer becomes an empty optional. A field's view carries the
// field's own description, so nested calls switch tables at each level.
Boxed adopt_boxed(void* value, const TypeInfo& info) {
    return Boxed(value, info);
}
}  // namespace detail

// Needs the exact type. The null test comes first, so info_ is not read for an empty box.
void* Boxed::get_if(std::type_index type) {
    return value_ != nullptr && info_->type_id() == type ? value_ : nullptr;
}

namespace {

void* field_pointer(const TypeInfo& info, const void* value, std::size_t index,
                    const TypeInfo** field_info) {
    // The const view hands out const fields only; the cast just shares the table entry.
    return info.ops().field_at(info, const_cast<void*>(value), index, field_info);
}

}  // namespace

const TypeInfo* ReflectRef::represented_type() const {
    return info_->ops().represented(*info_, value_);
}

std::size_t ReflectRef::field_count() const {
    return info_->ops().field_count(*info_, value_);
}

std::optional<ReflectRef> ReflectRef::field(std::string_view name) const {
    const auto index = info_->ops().index_of(*info_, value_, name);
    if (!index) {
        return std::nullopt;
    }
    return field_at(*index);
}

std::optional<ReflectRef> ReflectRef::field_at(std::size_t index) const {
    const TypeInfo* field_info = nullptr;
    const void* field = field_pointer(*info_, value_, index, &field_info);
    if (field == nullptr) {
        return std::nullopt;
    }
    return ReflectRef(field, *field_info);
}

std::optional<std::string_view> ReflectRef::name_at(std::size_t index) const {
    return info_->ops().name_at(*info_, value_, index);
}

std::vector<ReflectRef> ReflectRef::fields() const {
    std::vector<ReflectRef> out;
    const std::size_t count = field_count();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Relies on field_at() finding a field for every index below field_count(); an operations
        // table must keep the two in agreement.
        out.push_back(*field_at(i));
    }
    return out;
}

std::optional<bool> ReflectRef::reflect_partial_eq(ReflectRef other) const {
    return info_->ops().partial_eq(*this, other);
}

Boxed ReflectRef::to_dynamic() const {
    return info_->ops().to_dynamic(*this);
}

Boxed ReflectRef::clone_value() const {
    return to_dynamic();
}

std::optional<ReflectMut> ReflectMut::field(std::string_view name) const {
    const auto index = info_->ops().index_of(*info_, value_, name);
    if (!index) {
        return std::nullopt;
    }
    return field_at(*index);
}

std::optional<ReflectMut> ReflectMut::field_at(std::size_t index) const {
    const TypeInfo* field_info = nullptr;
    void* field = info_->ops().field_at(*info_, value_, index, &field_info);
    if (field == nullptr) {
        return std::nullopt;
    }
    return ReflectMut(field, *field_info);
}

ApplyResult ReflectMut::apply(ReflectRef value) const {
    return info_->ops().apply(*this, value);
}

std::optional<Boxed> ReflectMut::set(Boxed value) const {
    // Compares the value's own type, not the one it represents: a DynamicStruct standing for this
    // type is handed back and has to go through apply() instead.
    if (value.empty() || value.type_info().type_id() != info_->type_id()) {
        return value;
    }
    // Assigns into the existing object, so it keeps its address; the box is left with a moved-from
    // value.
    info_->ops().move_assign(value_, value.as_ptr());
    return std::nullopt;
}

}  // namespace engine
