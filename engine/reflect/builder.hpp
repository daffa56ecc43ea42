// Builders with which a type describes itself inside its `Reflect` specialisation:
//   StructInfo::of<T>("a::b::T").field("x", &T::x).component()
//   TupleStructInfo::of<T>("a::b::T").field(&T::value).resource()
//   OpaqueInfo::of<T>("a::b::T")
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/builtin.hpp"
#include "engine/reflect/component.hpp"
#include "engine/reflect/detail/kind_ops.hpp"
#include "engine/reflect/type_info.hpp"
#include "engine/reflect/type_path.hpp"

namespace engine {

namespace detail {

template <class T>
TypeOps lifecycle_ops() {
    TypeOps ops;
    ops.destroy = destroy_value<T>;
    ops.move_assign = move_assign_value<T>;
    return ops;
}

// Lifecycle and field views answered from the description.
template <class T>
TypeOps described_ops() {
    TypeOps ops = lifecycle_ops<T>();
    ops.field_count = described_field_count;
    ops.field_at = described_field_at;
    ops.represented = represents_itself;
    return ops;
}

template <class T>
std::string path_of() {
    return engine::type_path<T>();
}

// What structs and tuple structs share: fields and the component or resource role.
template <class T, class Self>
class FieldsBuilder {
  public:
    // Makes the registry offer component access for `T`.
    Self& component() {
        component_ = std::make_shared<const ReflectComponent>(ReflectComponent::of<T>());
        return self();
    }
    // Makes the registry offer resource access for `T`.
    Self& resource() {
        resource_ = std::make_shared<const ReflectResource>(ReflectResource::of<T>());
        return self();
    }

  protected:
    explicit FieldsBuilder(std::string type_path) : type_path_(std::move(type_path)) {}

    template <Reflected F>
    void add_field(std::optional<std::string> name, F T::*member) {
        fields_.emplace_back(
            std::move(name), fields_.size(), &engine::type_info<F>,
            [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); });
    }
    TypeInfo make(ReflectKind kind, const TypeOps& ops) const {
        TypeInfo info(kind, typeid(T), type_path_, fields_, ops);
        info.set_component(component_);
        info.set_resource(resource_);
        return info;
    }

  private:
    Self& self() { return static_cast<Self&>(*this); }

    std::string type_path_;
    std::vector<FieldInfo> fields_;
    std::shared_ptr<const ReflectComponent> component_;
    std::shared_ptr<const ReflectResource> resource_;
};

}  // namespace detail

template <class T>
class StructBuilder : public detail::FieldsBuilder<T, StructBuilder<T>> {
    // Building from reflected data starts from a default value and converts every field in.
    static_assert(std::default_initializable<T> && std::movable<T>,
                  "a reflected struct needs a default value and must be movable");

  public:
    explicit StructBuilder(std::string type_path)
        : detail::FieldsBuilder<T, StructBuilder<T>>(std::move(type_path)) {}

    // The next field, in declaration order.
    template <Reflected F>
    StructBuilder& field(std::string name, F T::*member) {
        this->add_field(std::move(name), member);
        return *this;
    }

    TypeInfo build() const {
        detail::TypeOps ops = detail::described_ops<T>();
        ops.index_of = detail::described_index_of;
        ops.name_at = detail::described_name_at;
        ops.apply = detail::struct_apply;
        ops.partial_eq = detail::struct_partial_eq;
        ops.from_reflect = detail::struct_from_reflect<T>;
        ops.to_dynamic = detail::struct_to_dynamic;
        return this->make(ReflectKind::Struct, ops);
    }
    operator TypeInfo() const { return build(); }
};

template <class T>
class TupleStructBuilder : public detail::FieldsBuilder<T, TupleStructBuilder<T>> {
    static_assert(std::default_initializable<T> && std::movable<T>,
                  "a reflected tuple struct needs a default value and must be movable");

  public:
    explicit TupleStructBuilder(std::string type_path)
        : detail::FieldsBuilder<T, TupleStructBuilder<T>>(std::move(type_path)) {}

    // The next field, numbered from 0 in the order of the calls.
    template <Reflected F>
    TupleStructBuilder& field(F T::*member) {
        this->add_field(std::nullopt, member);
        return *this;
    }

    TypeInfo build() const {
        detail::TypeOps ops = detail::described_ops<T>();
        ops.index_of = detail::no_index_of;
        ops.name_at = detail::no_name_at;
        ops.apply = detail::tuple_struct_apply;
        ops.partial_eq = detail::tuple_struct_partial_eq;
        ops.from_reflect = detail::tuple_struct_from_reflect<T>;
        ops.to_dynamic = detail::tuple_struct_to_dynamic;
        return this->make(ReflectKind::TupleStruct, ops);
    }
    operator TypeInfo() const { return build(); }
};

struct StructInfo {
    // `type_path` is the module path, "::" and the short name.
    template <class T>
    static StructBuilder<T> of(std::string type_path) {
        return StructBuilder<T>(std::move(type_path));
    }
    // The path from the type's `TypePath` specialisation.
    template <HasTypePath T>
    static StructBuilder<T> of() {
        return StructBuilder<T>(detail::path_of<T>());
    }
};

struct TupleStructInfo {
    template <class T>
    static TupleStructBuilder<T> of(std::string type_path) {
        return TupleStructBuilder<T>(std::move(type_path));
    }
    template <HasTypePath T>
    static TupleStructBuilder<T> of() {
        return TupleStructBuilder<T>(detail::path_of<T>());
    }
};

// A leaf read, written, compared (with `==`, when it has one) and converted as a whole.
struct OpaqueInfo {
    template <class T>
    static TypeInfo of(std::string type_path) {
        static_assert(std::copyable<T>, "an opaque reflected value must be copyable");
        detail::TypeOps ops = detail::lifecycle_ops<T>();
        ops.field_count = detail::no_field_count;
        ops.field_at = detail::no_field_at;
        ops.index_of = detail::no_index_of;
        ops.name_at = detail::no_name_at;
        ops.represented = detail::represents_itself;
        ops.apply = detail::opaque_apply<T>;
        ops.partial_eq = detail::opaque_partial_eq<T>;
        ops.from_reflect = detail::opaque_from_reflect<T>;
        ops.to_dynamic = detail::opaque_to_dynamic<T>;
        return TypeInfo(ReflectKind::Opaque, typeid(T), std::move(type_path), {}, ops);
    }
};

}  // namespace engine
