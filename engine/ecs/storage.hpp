// Component storage: a sparse set per component type. Values, their ticks and their entity
// indices sit in dense arrays, so iteration is contiguous; a sparse array maps entity index to
// dense position for constant-time lookup.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/ecs/tick.hpp"

namespace engine {

class World;

namespace detail {

inline constexpr std::uint32_t kAbsent = 0;  // sparse slots hold dense position + 1

class StorageBase {
  public:
    explicit StorageBase(std::type_index type) : type_(type) {}
    virtual ~StorageBase() = default;
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;

    std::type_index type() const { return type_; }
    std::size_t size() const { return dense_.size(); }
    const std::vector<std::uint32_t>& entities() const { return dense_; }

    bool contains(std::uint32_t index) const {
        return index < sparse_.size() && sparse_[index] != kAbsent;
    }
    // Dense position of an entity index, or -1.
    std::int64_t find(std::uint32_t index) const {
        if (index >= sparse_.size()) {
            return -1;
        }
        return static_cast<std::int64_t>(sparse_[index]) - 1;
    }
    ComponentTicks& ticks_at(std::size_t dense) { return ticks_[dense]; }
    const ComponentTicks& ticks_at(std::size_t dense) const { return ticks_[dense]; }

    virtual bool remove(std::uint32_t index) = 0;

  protected:
    void reserve_indices(std::size_t more) {
        dense_.reserve(dense_.size() + more);
        ticks_.reserve(ticks_.size() + more);
    }
    // Claims a dense slot for a new entity index; the caller appends the value.
    void push_index(std::uint32_t index, Tick tick) {
        if (index >= sparse_.size()) {
            // Grow by doubling in one step: new indices arrive one at a time while spawning.
            sparse_.resize(std::max(static_cast<std::size_t>(index) + 1, sparse_.size() * 2),
                           kAbsent);
        }
        dense_.push_back(index);
        ticks_.push_back({tick, tick});
        sparse_[index] = static_cast<std::uint32_t>(dense_.size());
    }
    // Swap-removes the dense slot at `dense`; the caller has moved the value already.
    void erase_index(std::size_t dense) {
        const std::size_t last = dense_.size() - 1;
        sparse_[dense_[dense]] = kAbsent;
        if (dense != last) {
            dense_[dense] = dense_[last];
            ticks_[dense] = ticks_[last];
            sparse_[dense_[dense]] = static_cast<std::uint32_t>(dense + 1);
        }
        dense_.pop_back();
        ticks_.pop_back();
    }

  private:
    std::type_index type_;
    std::vector<std::uint32_t> sparse_;
    std::vector<std::uint32_t> dense_;
    std::vector<ComponentTicks> ticks_;
};

template <class T>
class Storage final : public StorageBase {
  public:
    Storage() : StorageBase(typeid(T)) {}

    // Inserts or replaces. A replaced value counts as changed, not as added again.
    void insert(std::uint32_t index, T&& value, Tick tick) {
        const std::int64_t dense = find(index);
        if (dense >= 0) {
            values_[static_cast<std::size_t>(dense)] = std::move(value);
            ticks_at(static_cast<std::size_t>(dense)).changed = tick;
            return;
        }
        push_index(index, tick);
        values_.push_back(std::move(value));
    }
    // Adds the value of an entity index that holds none yet (a freshly spawned entity).
    void insert_new(std::uint32_t index, T&& value, Tick tick) {
        assert(!contains(index) && "insert_new on an index that holds a value");
        push_index(index, tick);
        values_.push_back(std::move(value));
    }

    // Room for `more` further values without moving the ones stored.
    void reserve(std::size_t more) {
        reserve_indices(more);
        values_.reserve(values_.size() + more);
    }

    bool remove(std::uint32_t index) override {
        const std::int64_t dense = find(index);
        if (dense < 0) {
            return false;
        }
        const auto position = static_cast<std::size_t>(dense);
        if (position != values_.size() - 1) {
            values_[position] = std::move(values_.back());
        }
        values_.pop_back();
        erase_index(position);
        return true;
    }

    T* get(std::uint32_t index) {
        const std::int64_t dense = find(index);
        return dense < 0 ? nullptr : &values_[static_cast<std::size_t>(dense)];
    }
    T& value_at(std::size_t dense) { return values_[dense]; }

  private:
    std::vector<T> values_;
};

}  // namespace detail
}  // namespace engine
