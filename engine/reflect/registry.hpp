// The type registry: one registration entry per registered type, found by type identity, by
// full type path or by short name.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/boxed.hpp"
#include "engine/reflect/component.hpp"
#include "engine/reflect/reflect_ref.hpp"
#include "engine/reflect/type_info.hpp"

namespace engine {

class TypeRegistration {
  public:
    explicit TypeRegistration(const TypeInfo& info) : info_(&info) {}

    const TypeInfo& type_info() const { return *info_; }
    std::type_index type_id() const { return info_->type_id(); }
    const std::string& type_path() const { return info_->type_path(); }
    std::string_view short_name() const { return info_->short_name(); }

    // Pointer views: an untyped pointer to a value of this type, seen through reflection.
    ReflectRef from_ptr(const void* value) const { return ReflectRef(value, *info_); }
    ReflectMut from_ptr_mut(void* value) const { return ReflectMut(value, *info_); }
    // A new value of this type built from reflected data, or nothing.
    std::optional<Boxed> from_reflect(ReflectRef value) const;
    // Present for components and resources respectively.
    const ReflectComponent* component() const { return info_->component(); }
    const ReflectResource* resource() const { return info_->resource(); }

  private:
    const TypeInfo* info_;
};

class TypeRegistry {
  public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Files an entry for the type unless it has one, then registers its field types in field
    // order. True when a new entry was made.
    bool register_type(const TypeInfo& info);
    template <Reflected T>
    bool register_type() {
        return register_type(engine::type_info<T>());
    }

    bool contains(std::type_index type) const { return entries_.contains(type); }
    template <class T>
    bool contains() const {
        return contains(typeid(T));
    }
    const TypeRegistration* get(std::type_index type) const;
    template <class T>
    const TypeRegistration* get() const {
        return get(typeid(T));
    }
    const TypeRegistration* get_with_type_path(std::string_view type_path) const;
    // Nothing when no type, or more than one, has this short name.
    const TypeRegistration* get_with_short_name(std::string_view short_name) const;
    bool is_ambiguous(std::string_view short_name) const;

    std::size_t size() const { return entries_.size(); }
    // Every entry, in registration order.
    const std::vector<const TypeRegistration*>& registrations() const { return order_; }

  private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeRegistration>> entries_;
    std::vector<const TypeRegistration*> order_;
    std::map<std::string, const TypeRegistration*, std::less<>> by_path_;
    std::map<std::string, const TypeRegistration*, std::less<>> by_short_name_;
    std::set<std::string, std::less<>> ambiguous_short_names_;
};

}  // namespace engine
