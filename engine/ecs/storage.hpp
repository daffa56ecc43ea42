// Component storage: a sparse set per component type. Values and their ticks sit in fixed-size
// pages indexed by dense position, so iteration is contiguous within a page and growth never
// moves a stored value; a paged sparse index maps entity index to dense position for
// constant-time lookup, and the dense array of entity indices drives iteration.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/ecs/tick.hpp"

namespace engine {

class World;

namespace detail {

inline constexpr std::uint32_t kAbsent = 0;  // sparse slots hold dense position + 1

// Sparse index pages cover 4096 entity indices each.
inline constexpr std::size_t kSparsePageShift = 12;
inline constexpr std::size_t kSparsePageSize = std::size_t{1} << kSparsePageShift;
// Tick pages hold 1024 ticks, a multiple of 16, so that a block of 16 ticks at a position that is
// a multiple of 16 never straddles two pages.
inline constexpr std::size_t kTickPageShift = 10;
inline constexpr std::size_t kTickPageSize = std::size_t{1} << kTickPageShift;

// Every sparse page not made yet reads as this one, so that a lookup needs no test for it.
inline constexpr std::uint32_t kNoSlots[kSparsePageSize] = {};

// Values per page as a power of two: about 16 KiB of values, from 16 to 1024 of them.
template <class T>
constexpr std::size_t page_shift() {
    constexpr std::size_t kTargetBytes = 16384;
    constexpr std::size_t size = std::is_empty_v<T> ? 1 : sizeof(T);
    std::size_t shift = 4;
    while (shift < 10 && (std::size_t{2} << shift) * size <= kTargetBytes) {
        ++shift;
    }
    return shift;
}

// Grows a vector's capacity geometrically to hold at least `wanted` elements.
template <class V>
void reserve_geometric(V& vector, std::size_t wanted) {
    if (wanted > vector.capacity()) {
        vector.reserve(std::max(wanted, vector.capacity() * 2));
    }
}

class StorageBase {
  public:
    explicit StorageBase(std::type_index type) : type_(type) {}
    virtual ~StorageBase() {
        for (const std::uint32_t* page : sparse_) {
            if (page != kNoSlots) {
                delete[] page;
            }
        }
    }
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;

    std::type_index type() const { return type_; }
    std::size_t size() const { return dense_.size(); }
    const std::vector<std::uint32_t>& entities() const { return dense_; }

    bool contains(std::uint32_t index) const { return slot_of(index) != kAbsent; }
    // Dense position of an entity index, or -1.
    std::int64_t find(std::uint32_t index) const {
        return static_cast<std::int64_t>(slot_of(index)) - 1;
    }
    ComponentTicks& ticks_at(std::size_t dense) {
        return ticks_[dense >> kTickPageShift][dense & (kTickPageSize - 1)];
    }
    const ComponentTicks& ticks_at(std::size_t dense) const {
        return ticks_[dense >> kTickPageShift][dense & (kTickPageSize - 1)];
    }

    virtual bool remove(std::uint32_t index) = 0;
    // Removes the value at dense position `dense`, which `index` holds, without looking it up.
    virtual void remove_at(std::uint32_t index, std::size_t dense) = 0;

  protected:
    // Room for `more` further dense slots without growing again.
    void reserve_indices(std::size_t more) {
        reserve_geometric(dense_, dense_.size() + more);
        while ((ticks_.size() << kTickPageShift) < dense_.size() + more) {
            add_tick_page();
        }
    }
    // Claims a dense slot for a new entity index; the caller has placed the value already.
    void push_index(std::uint32_t index, Tick tick) {
        push_index(writable_slot(index), index, tick);
    }
    // As above, with the entity's sparse slot already found (so its page exists).
    void push_index(std::uint32_t& slot, std::uint32_t index, Tick tick) {
        const std::size_t dense = dense_.size();
        if ((dense >> kTickPageShift) == ticks_.size()) {
            add_tick_page();
        }
        dense_.push_back(index);
        ticks_at(dense) = {tick, tick};
        slot = static_cast<std::uint32_t>(dense + 1);
    }
    // Swap-removes the dense slot at `dense`; the caller has moved the value already.
    void erase_index(std::size_t dense) { erase_index(held_slot(dense_[dense]), dense); }
    // As above, with the sparse slot of the entity at `dense` already found.
    void erase_index(std::uint32_t& slot, std::size_t dense) {
        const std::size_t last = dense_.size() - 1;
        slot = kAbsent;
        if (dense != last) {
            const std::uint32_t moved = dense_[last];
            dense_[dense] = moved;
            ticks_at(dense) = ticks_at(last);
            held_slot(moved) = static_cast<std::uint32_t>(dense + 1);
        }
        dense_.pop_back();
    }

    // The sparse slot of an entity index, or null when its page was never made.
    std::uint32_t* slot_ptr(std::uint32_t index) {
        const std::size_t page = index >> kSparsePageShift;
        return page < sparse_.size() ? &held_slot(index) : nullptr;
    }

  private:
    std::uint32_t slot_of(std::uint32_t index) const {
        const std::size_t page = index >> kSparsePageShift;
        return page < sparse_.size() ? sparse_[page][index & (kSparsePageSize - 1)] : kAbsent;
    }

  protected:
    // The sparse slot of an index whose page exists (written only when it is not kNoSlots).
    std::uint32_t& held_slot(std::uint32_t index) {
        return const_cast<std::uint32_t*>(
            sparse_[index >> kSparsePageShift])[index & (kSparsePageSize - 1)];
    }
    // The sparse slot of any entity index, its page made on first use.
    std::uint32_t& writable_slot(std::uint32_t index) {
        const std::size_t page = index >> kSparsePageShift;
        if (page >= sparse_.size()) {
            sparse_.resize(page + 1, kNoSlots);
        }
        if (sparse_[page] == kNoSlots) {
            sparse_[page] = new std::uint32_t[kSparsePageSize]();
        }
        return held_slot(index);
    }

  private:
    void add_tick_page() { ticks_.push_back(std::make_unique<ComponentTicks[]>(kTickPageSize)); }

    std::type_index type_;
    // Pages other than kNoSlots are owned, and only those are written.
    std::vector<const std::uint32_t*> sparse_;
    std::vector<std::uint32_t> dense_;
    std::vector<std::unique_ptr<ComponentTicks[]>> ticks_;
};

template <class T>
class Storage final : public StorageBase {
    static constexpr std::size_t kShift = page_shift<T>();
    static constexpr std::size_t kPage = std::size_t{1} << kShift;
    // An empty type keeps no values: every entity shares the one instance.
    static constexpr bool kNoValues = std::is_empty_v<T> && std::is_trivially_destructible_v<T> &&
                                      std::is_default_constructible_v<T>;
    struct NoShared {};

  public:
    Storage() : StorageBase(typeid(T)) {}
    ~Storage() override {
        if constexpr (!kNoValues) {
            for (std::size_t d = 0; d < size(); ++d) {
                std::destroy_at(&value_at(d));
            }
            std::allocator<T> allocator;
            for (T* page : pages_) {
                allocator.deallocate(page, kPage);
            }
        }
    }

    static constexpr std::size_t kPageShift = kShift;
    static constexpr bool kKeepsValues = !kNoValues;

    // Inserts or replaces. A replaced value counts as changed, not as added again.
    void insert(std::uint32_t index, T&& value, Tick tick) {
        std::uint32_t& slot = writable_slot(index);
        if (slot != kAbsent) {
            const std::size_t dense = slot - 1;
            value_at(dense) = std::move(value);
            ticks_at(dense).changed = tick;
            return;
        }
        append(slot, index, std::move(value), tick);
    }
    // Adds the value of an entity index that holds none yet (a freshly spawned entity).
    void insert_new(std::uint32_t index, T&& value, Tick tick) {
        assert(!contains(index) && "insert_new on an index that holds a value");
        append(writable_slot(index), index, std::move(value), tick);
    }

    // Room for `more` further values; stored values never move.
    void reserve(std::size_t more) {
        reserve_indices(more);
        if constexpr (!kNoValues) {
            while (pages_.size() * kPage < size() + more) {
                add_page();
            }
        }
    }

    bool remove(std::uint32_t index) override {
        std::uint32_t* slot = slot_ptr(index);
        if (slot == nullptr || *slot == kAbsent) {
            return false;
        }
        remove_slot(*slot, *slot - 1);
        return true;
    }
    void remove_at(std::uint32_t index, std::size_t dense) override {
        remove_slot(held_slot(index), dense);
    }

    T* get(std::uint32_t index) {
        const std::int64_t dense = find(index);
        return dense < 0 ? nullptr : &value_at(static_cast<std::size_t>(dense));
    }
    T& value_at(std::size_t dense) {
        if constexpr (kNoValues) {
            return shared_;
        } else {
            return pages_[dense >> kShift][dense & (kPage - 1)];
        }
    }

  private:
    void remove_slot(std::uint32_t& slot, std::size_t dense) {
        if constexpr (!kNoValues) {
            const std::size_t last = size() - 1;
            T& removed = value_at(dense);
            if (dense != last) {
                T& moved = value_at(last);
                removed = std::move(moved);
                std::destroy_at(&moved);
            } else {
                std::destroy_at(&removed);
            }
        }
        erase_index(slot, dense);
    }
    void append(std::uint32_t& slot, std::uint32_t index, T&& value, Tick tick) {
        if constexpr (kNoValues) {
            push_index(slot, index, tick);
        } else {
            const std::size_t dense = size();
            if ((dense >> kShift) == pages_.size()) {
                add_page();
            }
            T* place = &pages_[dense >> kShift][dense & (kPage - 1)];
            std::construct_at(place, std::move(value));
            try {
                push_index(slot, index, tick);
            } catch (...) {
                std::destroy_at(place);
                throw;
            }
        }
    }
    void add_page() {
        reserve_geometric(pages_, pages_.size() + 1);  // so that the push below cannot throw
        pages_.push_back(std::allocator<T>().allocate(kPage));
    }

    std::vector<T*> pages_;
    [[no_unique_address]] std::conditional_t<kNoValues, T, NoShared> shared_{};
};

}  // namespace detail
}  // namespace engine
