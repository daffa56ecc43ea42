// Registration: file the entry and its lookups once, then the field types.
#include "engine/reflect/registry.hpp"

namespace engine {

// Files each type once, with lookup tables that all point at the entry owned by entries_. An entry
// keeps only a pointer to the given TypeInfo, so the description must outlive it.
std::optional<Boxed> TypeRegistration::from_reflect(ReflectRef value) const {
    return info_->ops().from_reflect(*info_, value);
}

bool TypeRegistry::register_type(const TypeInfo& info) {
    if (entries_.contains(info.type_id())) {
        return false;
    }
    auto entry = std::make_unique<TypeRegistration>(info);
    const TypeRegistration* raw = entry.get();
    by_path_.emplace(info.type_path(), raw);
    const std::string short_name(info.short_name());
    if (ambiguous_short_names_.contains(short_name)) {
        // Stays ambiguous.
    } else if (by_short_name_.contains(short_name)) {
        // The second type with a short name removes the first from the lookup. The set remembers
        // this; without it, a third would find the name free and be filed as its sole owner.
        by_short_name_.erase(short_name);
        ambiguous_short_names_.insert(short_name);
    } else {
        by_short_name_.emplace(short_name, raw);
    }
    // Must come before the field loop: a type met again while its fields are being registered then
    // returns false, which ends the recursion.
    entries_.emplace(info.type_id(), std::move(entry));
    order_.push_back(raw);
    for (const FieldInfo& field : info.fields()) {
        register_type(field.type_info());
    }
    return true;
}

const TypeRegistration* TypeRegistry::get(std::type_index type) const {
    const auto it = entries_.find(type);
    return it == entries_.end() ? nullptr : it->second.get();
}

const TypeRegistration* TypeRegistry::get_with_type_path(std::string_view type_path) const {
    const auto it = by_path_.find(type_path);
    return it == by_path_.end() ? nullptr : it->second;
}

const TypeRegistration* TypeRegistry::get_with_short_name(std::string_view short_name) const {
    const auto it = by_short_name_.find(short_name);
    return it == by_short_name_.end() ? nullptr : it->second;
}

bool TypeRegistry::is_ambiguous(std::string_view short_name) const {
    return ambiguous_short_names_.contains(short_name);
}

}  // namespace engine
