// An owned reflected value of any registered type, on the heap.
#pragma once

#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/reflect/reflect_ref.hpp"
#include "engine/reflect/type_info.hpp"

namespace engine {

class Boxed;

namespace detail {
// Takes ownership of `value`, made with `new` as the type `info` describes.
Boxed adopt_boxed(void* value, const TypeInfo& info);
}  // namespace detail

class Boxed {
  public:
    Boxed() = default;
    template <Reflected T>
    requires(!std::is_same_v<T, Boxed>) static Boxed make(T value) {
        return Boxed(new T(std::move(value)), engine::type_info<T>());
    }
    Boxed(Boxed&& other) noexcept
        : value_(std::exchange(other.value_, nullptr)), info_(other.info_) {}
    Boxed& operator=(Boxed&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = std::exchange(other.value_, nullptr);
            info_ = other.info_;
        }
        return *this;
    }
    Boxed(const Boxed&) = delete;
    Boxed& operator=(const Boxed&) = delete;
    ~Boxed() { reset(); }

    bool empty() const { return value_ == nullptr; }
    explicit operator bool() const { return !empty(); }

    // The accessors below need a non-empty box.
    const TypeInfo& type_info() const { return *info_; }
    ReflectRef as_ref() const { return ReflectRef(value_, *info_); }
    ReflectMut as_mut() { return ReflectMut(value_, *info_); }
    void* as_ptr() { return value_; }
    const void* as_ptr() const { return value_; }

    template <class T>
    bool is() const {
        return value_ != nullptr && info_->is<T>();
    }
    template <class T>
    T* downcast() {
        return static_cast<T*>(get_if(typeid(T)));
    }
    template <class T>
    const T* downcast() const {
        return static_cast<const T*>(const_cast<Boxed*>(this)->get_if(typeid(T)));
    }
    // Moves the value out when it is exactly a `T` (the box is then empty); otherwise nothing,
    // and the box keeps its value.
    template <class T>
    std::optional<T> take() {
        T* value = downcast<T>();
        if (value == nullptr) {
            return std::nullopt;
        }
        std::optional<T> out(std::move(*value));
        reset();
        return out;
    }

  private:
    // The value when it is of `type`, else null. Out of line: seen through, the type check
    // hides from the compiler which allocation the pointer belongs to.
    void* get_if(std::type_index type);

    friend Boxed detail::adopt_boxed(void* value, const TypeInfo& info);
    Boxed(void* value, const TypeInfo& info) : value_(value), info_(&info) {}
    void reset() {
        if (value_ != nullptr) {
            info_->ops().destroy(value_);
            value_ = nullptr;
        }
    }

    void* value_ = nullptr;
    const TypeInfo* info_ = nullptr;
};

}  // namespace engine
