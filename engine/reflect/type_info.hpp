// Type descriptions: what a reflected type publishes (kind, paths, identity, fields) and the
// table of operations through which its live values are read, changed, compared and converted.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/kind.hpp"

namespace engine {

class TypeInfo;
class ReflectRef;
class ReflectMut;
class Boxed;
class ReflectComponent;
class ReflectResource;

// How a type describes itself; specialise with `static TypeInfo info();` built with
// `StructInfo`, `TupleStructInfo` or `OpaqueInfo` (engine/reflect/builder.hpp).
template <class T>
struct Reflect;

template <class T>
concept Reflected = requires {
    { Reflect<T>::info() } -> std::same_as<TypeInfo>;
};

// One field of a struct (by name) or of a tuple struct (by index).
class FieldInfo {
  public:
    using Access = std::function<void*(void*)>;

    FieldInfo(std::optional<std::string> name, std::size_t index, const TypeInfo& (*type_info)(),
              Access access);

    // None for a tuple-struct field.
    const std::optional<std::string>& name() const { return name_; }
    std::size_t index() const { return index_; }
    std::type_index type_id() const { return type_id_; }
    const std::string& type_path() const { return type_path_; }
    // The field type's own description.
    const TypeInfo& type_info() const { return type_info_(); }
    // The field inside a live owner value.
    void* reach(void* owner) const { return access_(owner); }

  private:
    std::optional<std::string> name_;
    std::size_t index_ = 0;
    std::type_index type_id_;
    std::string type_path_;
    const TypeInfo& (*type_info_)();
    Access access_;
};

namespace detail {

// The operations every reflected type offers on its values; builders fill it in.
struct TypeOps {
    void (*destroy)(void* value) = nullptr;
    void (*move_assign)(void* destination, void* source) = nullptr;
    // The kind view of a live value. Static structs answer from their description; dynamic
    // values from their contents.
    std::size_t (*field_count)(const TypeInfo& info, const void* value) = nullptr;
    void* (*field_at)(const TypeInfo& info, void* value, std::size_t index,
                      const TypeInfo** field_info) = nullptr;
    std::optional<std::size_t> (*index_of)(const TypeInfo& info, const void* value,
                                           std::string_view name) = nullptr;
    std::optional<std::string_view> (*name_at)(const TypeInfo& info, const void* value,
                                               std::size_t index) = nullptr;
    // The type a value stands for: itself, or what a dynamic value was told it represents.
    const TypeInfo* (*represented)(const TypeInfo& info, const void* value) = nullptr;
    ApplyResult (*apply)(ReflectMut self, ReflectRef value) = nullptr;
    std::optional<bool> (*partial_eq)(ReflectRef self, ReflectRef value) = nullptr;
    std::optional<Boxed> (*from_reflect)(const TypeInfo& info, ReflectRef value) = nullptr;
    Boxed (*to_dynamic)(ReflectRef self) = nullptr;
};

}  // namespace detail

class TypeInfo {
  public:
    TypeInfo(ReflectKind kind, std::type_index type_id, std::string type_path,
             std::vector<FieldInfo> fields, detail::TypeOps ops);

    ReflectKind kind() const { return kind_; }
    // Process-unique key of the type.
    std::type_index type_id() const { return type_id_; }
    template <class T>
    bool is() const {
        return type_id_ == std::type_index(typeid(T));
    }

    // Module path, "::" and short name (just the short name for a type without a module).
    const std::string& type_path() const { return type_path_; }
    std::string_view short_name() const;
    std::optional<std::string_view> module_path() const;
    // The part of the module path before its first "::".
    std::optional<std::string_view> crate_name() const;

    // Fields in declaration order; empty for opaque values and types without fields.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    std::size_t field_count() const { return fields_.size(); }
    const FieldInfo* field(std::string_view name) const;
    const FieldInfo* field_at(std::size_t index) const;
    std::optional<std::size_t> index_of(std::string_view name) const;

    // What the registry files beside the description for components and resources.
    const ReflectComponent* component() const { return component_.get(); }
    const ReflectResource* resource() const { return resource_.get(); }
    void set_component(std::shared_ptr<const ReflectComponent> component);
    void set_resource(std::shared_ptr<const ReflectResource> resource);

    const detail::TypeOps& ops() const { return ops_; }

  private:
    ReflectKind kind_;
    std::type_index type_id_;
    std::string type_path_;
    // Offsets into `type_path_`, so the description can be moved without dangling views.
    std::size_t short_name_start_ = 0;
    std::optional<std::size_t> module_length_;
    std::vector<FieldInfo> fields_;
    std::map<std::string, std::size_t, std::less<>> field_index_;
    detail::TypeOps ops_;
    std::shared_ptr<const ReflectComponent> component_;
    std::shared_ptr<const ReflectResource> resource_;
};

// The description of `T`, built on the first request and kept for the life of the process;
// concurrent first requests build it once.
template <Reflected T>
const TypeInfo& type_info() {
    static const TypeInfo info = Reflect<T>::info();
    return info;
}

}  // namespace engine
