// Reflected views of a live value: an untyped pointer and the value's type description. Shared
// views read; mutable views also write, apply and replace. Neither owns the value.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/reflect/kind.hpp"
#include "engine/reflect/type_info.hpp"

namespace engine {

class ReflectRef {
  public:
    ReflectRef(const void* value, const TypeInfo& info) : value_(value), info_(&info) {}
    template <Reflected T>
    static ReflectRef of(const T& value) {
        return ReflectRef(&value, engine::type_info<T>());
    }

    const TypeInfo& type_info() const { return *info_; }
    // The type this value stands for: its own, or the one a dynamic value names (may be null).
    const TypeInfo* represented_type() const;
    ReflectKind kind() const { return info_->kind(); }
    const void* as_ptr() const { return value_; }
    template <class T>
    bool is() const {
        return info_->is<T>();
    }
    // The value itself when it is exactly a `T`, else null.
    template <class T>
    const T* downcast() const {
        return is<T>() ? static_cast<const T*>(value_) : nullptr;
    }

    // The kind view: fields of a struct by name and index, of a tuple struct by index only.
    std::size_t field_count() const;
    std::optional<ReflectRef> field(std::string_view name) const;
    std::optional<ReflectRef> field_at(std::size_t index) const;
    std::optional<std::string_view> name_at(std::size_t index) const;
    // All fields in order.
    std::vector<ReflectRef> fields() const;

    // Equal, not equal, or nothing when undecidable.
    std::optional<bool> reflect_partial_eq(ReflectRef other) const;
    // A dynamic struct or tuple struct copy (boxed), or for a leaf a boxed copy of the value.
    Boxed to_dynamic() const;
    Boxed clone_value() const;

  private:
    const void* value_;
    const TypeInfo* info_;
};

class ReflectMut {
  public:
    ReflectMut(void* value, const TypeInfo& info) : value_(value), info_(&info) {}
    template <Reflected T>
    static ReflectMut of(T& value) {
        return ReflectMut(&value, engine::type_info<T>());
    }

    ReflectRef as_ref() const { return ReflectRef(value_, *info_); }
    operator ReflectRef() const { return as_ref(); }

    const TypeInfo& type_info() const { return *info_; }
    ReflectKind kind() const { return info_->kind(); }
    void* as_ptr() const { return value_; }
    template <class T>
    bool is() const {
        return info_->is<T>();
    }
    template <class T>
    T* downcast() const {
        return is<T>() ? static_cast<T*>(value_) : nullptr;
    }

    std::size_t field_count() const { return as_ref().field_count(); }
    std::optional<ReflectMut> field(std::string_view name) const;
    std::optional<ReflectMut> field_at(std::size_t index) const;
    std::optional<std::string_view> name_at(std::size_t index) const {
        return as_ref().name_at(index);
    }

    // Applies `value` field by field (leaves as a whole). On an error the fields applied
    // before the failing one stay changed.
    ApplyResult apply(ReflectRef value) const;
    // Replaces the whole value when the box holds exactly this type; otherwise hands the box
    // back and leaves the value unchanged.
    std::optional<Boxed> set(Boxed value) const;

  private:
    void* value_;
    const TypeInfo* info_;
};

}  // namespace engine
