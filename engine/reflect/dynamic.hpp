// Dynamic values: structs and tuple structs assembled at run time from boxed fields, optionally
// naming the type they stand for. They are reflected values themselves.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/boxed.hpp"
#include "engine/reflect/type_info.hpp"

namespace engine {

namespace detail {
struct DynamicOps;
}

class DynamicStruct {
  public:
    DynamicStruct() = default;
    DynamicStruct(DynamicStruct&&) = default;
    DynamicStruct& operator=(DynamicStruct&&) = default;

    // The struct type this value stands for, or null. Throws std::invalid_argument for a
    // description that is not a struct.
    void set_represented_type(const TypeInfo* info);
    const TypeInfo* represented_type() const { return represented_; }

    // Replaces the field of that name, or appends a new one.
    void insert(std::string name, Boxed value);
    template <Reflected T>
    requires(!std::is_same_v<T, Boxed>) void insert(std::string name, T value) {
        insert(std::move(name), Boxed::make(std::move(value)));
    }

    std::size_t field_count() const { return values_.size(); }

  private:
    friend struct detail::DynamicOps;

    const TypeInfo* represented_ = nullptr;
    std::vector<std::string> names_;
    std::vector<Boxed> values_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

class DynamicTupleStruct {
  public:
    DynamicTupleStruct() = default;
    DynamicTupleStruct(DynamicTupleStruct&&) = default;
    DynamicTupleStruct& operator=(DynamicTupleStruct&&) = default;

    // The tuple-struct type this value stands for, or null. Throws std::invalid_argument for a
    // description that is not a tuple struct.
    void set_represented_type(const TypeInfo* info);
    const TypeInfo* represented_type() const { return represented_; }

    // Appends a field.
    void insert(Boxed value);
    template <Reflected T>
    requires(!std::is_same_v<T, Boxed>) void insert(T value) {
        insert(Boxed::make(std::move(value)));
    }

    std::size_t field_count() const { return values_.size(); }

  private:
    friend struct detail::DynamicOps;

    const TypeInfo* represented_ = nullptr;
    std::vector<Boxed> values_;
};

template <>
struct Reflect<DynamicStruct> {
    static TypeInfo info();
};
template <>
struct Reflect<DynamicTupleStruct> {
    static TypeInfo info();
};

}  // namespace engine
