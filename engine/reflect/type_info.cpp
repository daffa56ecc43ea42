// Type descriptions: paths, fields and the field-name lookup.
#include "engine/reflect/type_info.hpp"

#include <stdexcept>

#include "engine/reflect/component.hpp"
#include "engine/reflect/type_path.hpp"

namespace engine {

// Builds the description of a type and answers lookups on it. Creating a FieldInfo calls
// type_info() at once, so a field's type is described before its owner. The TypeInfo constructor
// then turns the path into offsets and indexes the field names; later lookups use those and return
// views or pointers into the description, which must outlive them.
FieldInfo::FieldInfo(std::optional<std::string> name, std::size_t index,
                     const TypeInfo& (*type_info)(), Access access)
    : name_(std::move(name)),
      index_(index),
      type_id_(type_info().type_id()),
      type_path_(type_info().type_path()),
      type_info_(type_info),
      access_(std::move(access)) {}

TypeInfo::TypeInfo(ReflectKind kind, std::type_index type_id, std::string type_path,
                   std::vector<FieldInfo> fields, detail::TypeOps ops)
    : kind_(kind),
      type_id_(type_id),
      type_path_(std::move(type_path)),
      fields_(std::move(fields)),
      ops_(ops) {
    const detail::SplitPath split = detail::split_type_path(type_path_);
    if (split.module_path) {
        module_length_ = split.module_path->size();
        // Skips the two characters of "::". For engine::DynamicStruct the module length is 6 and
        // the short name starts at 8; without a module it starts at 0.
        short_name_start_ = *module_length_ + 2;
    }
    for (const FieldInfo& field : fields_) {
        // emplace() refuses a name already present, which exposes the duplicate. Tuple-struct
        // fields have no name and are skipped.
        if (field.name() && !field_index_.emplace(*field.name(), field.index()).second) {
            throw std::invalid_argument("type " + type_path_ + " names the field " + *field.name() +
                                        " twice");
        }
    }
}

std::string_view TypeInfo::short_name() const {
    return std::string_view(type_path_).substr(short_name_start_);
}

std::optional<std::string_view> TypeInfo::module_path() const {
    if (!module_length_) {
        return std::nullopt;
    }
    return std::string_view(type_path_).substr(0, *module_length_);
}

std::optional<std::string_view> TypeInfo::crate_name() const {
    const auto module = module_path();
    if (!module) {
        return std::nullopt;
    }
    return detail::crate_of(*module);
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    const auto index = index_of(name);
    // The stored index is used as a position in fields_, so each FieldInfo must carry its own
    // place in the list.
    return index ? &fields_[*index] : nullptr;
}

const FieldInfo* TypeInfo::field_at(std::size_t index) const {
    return index < fields_.size() ? &fields_[index] : nullptr;
}

std::optional<std::size_t> TypeInfo::index_of(std::string_view name) const {
    const auto it = field_index_.find(name);
    if (it == field_index_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// type_info<T>() hands out a const reference, so this has to be called while the description is
// still being built.
void TypeInfo::set_component(std::shared_ptr<const ReflectComponent> component) {
    component_ = std::move(component);
}

void TypeInfo::set_resource(std::shared_ptr<const ReflectResource> resource) {
    resource_ = std::move(resource);
}

}  // namespace engine
