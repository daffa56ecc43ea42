// A small open-addressing map from a type's `type_info` address to a pointer, for per-type
// lookups on hot paths (a component's storage on every insert). Hashing a `type_index` hashes the
// type's name; an address hashes in a multiply. Two shared libraries may hold distinct
// `type_info` objects for one type, so a miss is not proof of absence: the owner falls back to
// its `type_index` map and caches the address it came with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine::detail {

template <class V>
class TypeCache {
  public:
    V* find(const std::type_info* key) const {
        if (slots_.empty()) {
            return nullptr;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slot_of(key, mask);; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.key == key) {
                return slot.value;
            }
            if (slot.key == nullptr) {
                return nullptr;
            }
        }
    }

    // Adds or replaces the entry of `key`.
    void insert(const std::type_info* key, V* value) {
        // Keep at least half the slots free so that probes stay short and always end.
        if ((count_ + 1) * 2 > slots_.size()) {
            grow();
        }
        place(key, value);
    }

    // Forgets every entry (their values are about to go).
    void clear() {
        slots_.clear();
        count_ = 0;
    }

  private:
    struct Slot {
        const std::type_info* key = nullptr;
        V* value = nullptr;
    };

    static std::size_t slot_of(const std::type_info* key, std::size_t mask) {
        const auto bits = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    void place(const std::type_info* key, V* value) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slot_of(key, mask);; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.key == key) {
                slot.value = value;
                return;
            }
            if (slot.key == nullptr) {
                slot = {key, value};
                ++count_;
                return;
            }
        }
    }
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const Slot& slot : old) {
            if (slot.key != nullptr) {
                place(slot.key, slot.value);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace engine::detail
