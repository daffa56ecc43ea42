// Queries: iterate the entities that match a list of terms.
//   data terms:   Entity, T (read), Mut<T> (write), Opt<T> (read if present), Has<T> (bool)
//   filter terms: With<T>, Without<T>, Changed<T>, Added<T>
// One data term yields that term's item; several yield a tuple (use structured bindings).
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/ecs/mut.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

template <class T>
struct With {};
template <class T>
struct Without {};
template <class T>
struct Changed {};
template <class T>
struct Added {};
template <class T>
struct Opt {};
template <class T>
struct Has {};

namespace detail {

// Each term: whether it restricts the match set (`kRequired`, with its storage), whether it
// yields data (`kData`), and how it matches and fetches one entity.
template <class T>
struct Term {
    static constexpr bool kRequired = true;
    static constexpr bool kData = true;
    using Component = T;
    using Item = const T&;
    struct Cursor {
        Storage<T>* storage;
        std::size_t dense = 0;
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor& c) { return c.storage->size(); }
    static bool match(Cursor& c, std::uint32_t index, TickWindow) {
        const std::int64_t d = c.storage->find(index);
        c.dense = static_cast<std::size_t>(d);
        return d >= 0;
    }
    // Matches the value at a dense position of this term's own storage, which drives the loop.
    static bool match_at(Cursor& c, std::size_t dense, TickWindow) {
        c.dense = dense;
        return true;
    }
    static Item fetch(Cursor& c, Entity, TickWindow) { return c.storage->value_at(c.dense); }
};

template <class T>
struct Term<Mut<T>> : Term<T> {
    using Item = Mut<T>;
    using Cursor = typename Term<T>::Cursor;
    static Item fetch(Cursor& c, Entity, TickWindow window) {
        return Mut<T>(&c.storage->value_at(c.dense), &c.storage->ticks_at(c.dense), window);
    }
};

template <>
struct Term<Entity> {
    static constexpr bool kRequired = false;
    static constexpr bool kData = true;
    using Item = Entity;
    struct Cursor {};
    static Cursor make(World&) { return {}; }
    static std::size_t size(const Cursor&) { return 0; }
    static bool match(Cursor&, std::uint32_t, TickWindow) { return true; }
    static Item fetch(Cursor&, Entity e, TickWindow) { return e; }
};

template <class T>
struct Term<Opt<T>> {
    static constexpr bool kRequired = false;
    static constexpr bool kData = true;
    using Item = const T*;
    struct Cursor {
        Storage<T>* storage;
        std::int64_t dense = -1;
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor&) { return 0; }
    static bool match(Cursor& c, std::uint32_t index, TickWindow) {
        c.dense = c.storage->find(index);
        return true;
    }
    static Item fetch(Cursor& c, Entity, TickWindow) {
        return c.dense < 0 ? nullptr : &c.storage->value_at(static_cast<std::size_t>(c.dense));
    }
};

template <class T>
struct Term<Has<T>> {
    static constexpr bool kRequired = false;
    static constexpr bool kData = true;
    using Item = bool;
    struct Cursor {
        Storage<T>* storage;
        bool present = false;
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor&) { return 0; }
    static bool match(Cursor& c, std::uint32_t index, TickWindow) {
        c.present = c.storage->contains(index);
        return true;
    }
    static Item fetch(Cursor& c, Entity, TickWindow) { return c.present; }
};

// With<T> requires the component and drives iteration; Without<T> only excludes.
template <class T, bool kPresent>
struct PresenceFilterTerm {
    static constexpr bool kRequired = kPresent;
    static constexpr bool kData = false;
    using Item = void;
    struct Cursor {
        StorageBase* storage;
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor& c) { return kPresent ? c.storage->size() : 0; }
    static bool match(Cursor& c, std::uint32_t index, TickWindow) {
        return c.storage->contains(index) == kPresent;
    }
    static bool match_at(Cursor&, std::size_t, TickWindow) { return kPresent; }
};
template <class T>
struct Term<With<T>> : PresenceFilterTerm<T, true> {};
template <class T>
struct Term<Without<T>> : PresenceFilterTerm<T, false> {};

template <class T, bool kAddedOnly>
struct TickFilterTerm {
    static constexpr bool kRequired = true;
    static constexpr bool kData = false;
    using Item = void;
    struct Cursor {
        StorageBase* storage;
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor& c) { return c.storage->size(); }
    static bool match(Cursor& c, std::uint32_t index, TickWindow window) {
        const std::int64_t d = c.storage->find(index);
        if (d < 0) {
            return false;
        }
        return match_at(c, static_cast<std::size_t>(d), window);
    }
    static bool match_at(Cursor& c, std::size_t dense, TickWindow window) {
        const ComponentTicks& t = c.storage->ticks_at(dense);
        return kAddedOnly ? t.is_added(window.last_run, window.this_run)
                          : t.is_changed(window.last_run, window.this_run);
    }
};
template <class T>
struct Term<Changed<T>> : TickFilterTerm<T, false> {};
template <class T>
struct Term<Added<T>> : TickFilterTerm<T, true> {};

template <class... Items>
struct ItemOf {
    using type = std::tuple<Items...>;
};
template <class One>
struct ItemOf<One> {
    using type = One;
};
template <>
struct ItemOf<> {
    using type = Entity;
};

template <class List, class... Terms>
struct DataItems;
template <class... Done>
struct DataItems<std::tuple<Done...>> {
    using type = typename ItemOf<Done...>::type;
};
template <class... Done, class First, class... Rest>
struct DataItems<std::tuple<Done...>, First, Rest...> {
    using type = std::conditional_t<
        Term<First>::kData,
        typename DataItems<std::tuple<Done..., typename Term<First>::Item>, Rest...>::type,
        typename DataItems<std::tuple<Done...>, Rest...>::type>;
};

}  // namespace detail

namespace detail {
// What `get` and `single` return: a pointer for a single read term, an optional otherwise;
// both test as bool and dereference with `*`.
template <class Item>
struct MaybeItem {
    using type = std::optional<Item>;
    static type make(Item item) { return type(std::move(item)); }
};
template <class T>
struct MaybeItem<const T&> {
    using type = const T*;
    static type make(const T& item) { return &item; }
};
}  // namespace detail

template <class... Terms>
class Query {
  public:
    using Item = typename detail::DataItems<std::tuple<>, Terms...>::type;
    using Maybe = typename detail::MaybeItem<Item>::type;
    static constexpr bool kAnyData = (detail::Term<Terms>::kData || ...);

    Query(World& world, TickWindow window)
        : world_(&world), window_(window), cursors_(detail::Term<Terms>::make(world)...) {}

    class Iterator {
      public:
        Iterator(Query* query, std::size_t position) : query_(query), position_(position) {
            settle();
        }
        Item operator*() { return query_->fetch(current_); }
        Iterator& operator++() {
            ++position_;
            settle();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return position_ != other.position_; }
        bool operator==(const Iterator& other) const { return position_ == other.position_; }

      private:
        // Moves to the next matching position (or the end).
        // Inlined into the caller's loop, so that the cursors stay where the loop uses them.
        [[gnu::always_inline]] void settle() {
            const std::size_t size = query_->driver_size();
            while (position_ < size) {
                if (query_->matches_at(position_, current_)) {
                    return;
                }
                ++position_;
            }
        }
        Query* query_;
        std::size_t position_;
        std::uint32_t current_ = 0;
    };

    Iterator begin() {
        choose_driver();
        return Iterator(this, 0);
    }
    Iterator end() {
        choose_driver();
        return Iterator(this, driver_size());
    }

    // The item of one entity, when it matches.
    Maybe get(Entity entity) {
        if (!world_->is_alive(entity) || !match(entity.index)) {
            return Maybe{};
        }
        return detail::MaybeItem<Item>::make(fetch(entity.index));
    }
    bool contains(Entity entity) { return world_->is_alive(entity) && match(entity.index); }
    // The item when exactly one entity matches; otherwise none.
    Maybe single() {
        std::optional<std::uint32_t> found;
        for (auto it = begin(); it != end(); ++it) {
            if (found) {
                return Maybe{};
            }
            found = last_index_;
        }
        if (!found) {
            return Maybe{};
        }
        match(*found);
        return detail::MaybeItem<Item>::make(fetch(*found));
    }
    std::size_t count() {
        std::size_t n = 0;
        for (auto it = begin(); it != end(); ++it) {
            ++n;
        }
        return n;
    }
    bool is_empty() { return !(begin() != end()); }

  private:
    template <std::size_t... I>
    bool match_all(std::uint32_t index, std::index_sequence<I...>) {
        return (detail::Term<Terms>::match(std::get<I>(cursors_), index, window_) && ...);
    }
    bool match(std::uint32_t index) {
        return match_all(index, std::index_sequence_for<Terms...>{});
    }
    // As `match`, for the entity at a position of the driving storage: the driving term is
    // matched by that position, without looking the entity up again.
    template <std::size_t... I>
    bool match_driven(std::uint32_t index, std::size_t position, std::index_sequence<I...>) {
        return (match_term<I, Terms>(index, position) && ...);
    }
    template <std::size_t I, class T>
    bool match_term(std::uint32_t index, [[maybe_unused]] std::size_t position) {
        if constexpr (detail::Term<T>::kRequired) {
            if (I == driver_term_) {
                return detail::Term<T>::match_at(std::get<I>(cursors_), position, window_);
            }
        }
        return detail::Term<T>::match(std::get<I>(cursors_), index, window_);
    }

    template <std::size_t I, class T>
    auto fetch_one(Entity e) {
        if constexpr (detail::Term<T>::kData) {
            return std::tuple<typename detail::Term<T>::Item>(
                detail::Term<T>::fetch(std::get<I>(cursors_), e, window_));
        } else {
            return std::tuple<>();
        }
    }
    template <std::size_t... I>
    Item fetch_all(Entity e, std::index_sequence<I...>) {
        auto parts = std::tuple_cat(fetch_one<I, Terms>(e)...);
        if constexpr (!kAnyData) {
            return e;
        } else if constexpr (std::tuple_size_v<decltype(parts)> == 1) {
            return std::get<0>(parts);
        } else {
            return parts;
        }
    }
    Item fetch(std::uint32_t index) {
        return fetch_all(world_->entity_at(index), std::index_sequence_for<Terms...>{});
    }

    // Iterates the smallest required storage; with none, every entity slot.
    void choose_driver() {
        if (driver_chosen_) {
            return;
        }
        driver_chosen_ = true;
        driver_ = nullptr;
        driver_term_ = SIZE_MAX;
        std::size_t best = SIZE_MAX;
        pick(std::index_sequence_for<Terms...>{}, best);
    }
    template <std::size_t... I>
    void pick(std::index_sequence<I...>, std::size_t& best) {
        (pick_one<I, Terms>(best), ...);
    }
    template <std::size_t I, class T>
    void pick_one(std::size_t& best) {
        if constexpr (detail::Term<T>::kRequired) {
            auto& cursor = std::get<I>(cursors_);
            const std::size_t n = detail::Term<T>::size(cursor);
            if (n < best) {
                best = n;
                driver_ = cursor.storage;
                driver_term_ = I;
            }
        }
    }
    std::size_t driver_size() const {
        return driver_ ? driver_->size() : world_->entity_capacity();
    }
    bool matches_at(std::size_t position, std::uint32_t& index) {
        if (driver_) {
            index = driver_->entities()[position];
            last_index_ = index;
            return match_driven(index, position, std::index_sequence_for<Terms...>{});
        }
        index = static_cast<std::uint32_t>(position);
        if (!world_->index_alive(index)) {
            return false;
        }
        last_index_ = index;
        return match(index);
    }

    World* world_;
    TickWindow window_;
    std::tuple<typename detail::Term<Terms>::Cursor...> cursors_;
    const detail::StorageBase* driver_ = nullptr;
    std::size_t driver_term_ = SIZE_MAX;  // position of the driving term in `Terms`
    bool driver_chosen_ = false;
    std::uint32_t last_index_ = 0;
};

template <class... Terms>
struct SystemParam<Query<Terms...>> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    static Query<Terms...> fetch(World& world, State&, SystemMeta& meta) {
        return Query<Terms...>(world, meta.window());
    }
};

// A query outside any system: sees every value as added and changed.
template <class... Terms>
Query<Terms...> World::query() {
    return Query<Terms...>(*this, {change_tick_ - kMaxChangeAge, change_tick_});
}

}  // namespace engine
