// Queries: iterate the entities that match a list of terms.
//   data terms:   Entity, T (read), Mut<T> (write), Opt<T> (read if present), Has<T> (bool)
//   filter terms: With<T>, Without<T>, Changed<T>, Added<T>
// One data term yields that term's item; several yield a tuple (use structured bindings).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/ecs/mut.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

// These tags are empty because they carry no data: the type alone selects a `Term` specialization
// below.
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
// yields data (`kData`), and how it matches and fetches one entity. Queries walk the driving
// storage a chunk at a time; a required term whose storage holds the same entities at the same
// dense positions over that chunk (the driver itself, or storages filled side by side) is
// `aligned`: `enter` takes raw pointers into its pages for the chunk (which never spans more
// than one page of `1 << kChunkShift` positions), and `match_at` reads them by offset.
template <class T, bool kWrite>
struct DataTerm {
    static constexpr bool kRequired = true;
    static constexpr bool kData = true;
    static constexpr std::size_t kChunkShift = Storage<T>::kPageShift;
    static constexpr bool kSkips = false;
    using Component = T;
    struct NoTicks {};
    using TickPointer = std::conditional_t<kWrite, ComponentTicks*, NoTicks>;
    struct Cursor {
        Storage<T>* storage;
        T* value = nullptr;
        [[no_unique_address]] TickPointer ticks{};
        T* chunk_values = nullptr;
        [[no_unique_address]] TickPointer chunk_ticks{};
        bool aligned = false;  // the chunk entered holds the driver's entities in its order
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor& c) { return c.storage->size(); }
    static bool match(Cursor& c, std::uint32_t index, TickWindow) {
        const std::int64_t d = c.storage->find(index);
        if (d < 0) {
            return false;
        }
        const auto dense = static_cast<std::size_t>(d);
        c.value = &c.storage->value_at(dense);
        if constexpr (kWrite) {
            c.ticks = &c.storage->ticks_at(dense);
        }
        return true;
    }
    static void enter(Cursor& c, std::size_t start) {
        c.chunk_values = &c.storage->value_at(start);
        if constexpr (kWrite) {
            c.chunk_ticks = &c.storage->ticks_at(start);
        }
    }
    static bool match_at(Cursor& c, std::size_t offset, TickWindow) {
        // A type without values shares one instance, whatever the offset.
        c.value = c.chunk_values + (Storage<T>::kKeepsValues ? offset : 0);
        if constexpr (kWrite) {
            c.ticks = c.chunk_ticks + offset;
        }
        return true;
    }
};

template <class T>
struct Term : DataTerm<T, false> {
    using Item = const T&;
    using Cursor = typename DataTerm<T, false>::Cursor;
    static Item fetch(Cursor& c, Entity, TickWindow) { return *c.value; }
};

template <class T>
struct Term<Mut<T>> : DataTerm<T, true> {
    using Item = Mut<T>;
    using Cursor = typename DataTerm<T, true>::Cursor;
    static Item fetch(Cursor& c, Entity, TickWindow window) {
        return Mut<T>(c.value, c.ticks, window);
    }
};

template <>
struct Term<Entity> {
    static constexpr bool kRequired = false;
    static constexpr bool kData = true;
    using Item = Entity;
    struct Cursor {};
    static Cursor make(World&) { return {}; }
    // Zero is a filler: `pick_one` asks only required terms for a size.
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
    // Rejects nothing, but must still run for each candidate: it replaces the position left over
    // from the previous entity, or sets it negative so that `fetch` returns null.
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
        bool aligned = false;  // the chunk entered holds the driver's entities in its order
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor& c) { return kPresent ? c.storage->size() : 0; }
    static bool match(Cursor& c, std::uint32_t index, TickWindow) {
        return c.storage->contains(index) == kPresent;
    }
    static constexpr std::size_t kChunkShift = kTickPageShift;
    static constexpr bool kSkips = false;
    static void enter(Cursor&, std::size_t) {}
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
    static constexpr std::size_t kChunkShift = kTickPageShift;
    static constexpr bool kSkips = true;
    struct Cursor {
        StorageBase* storage;
        const ComponentTicks* chunk_ticks = nullptr;
        bool aligned = false;  // the chunk entered holds the driver's entities in its order
    };
    static Cursor make(World& w) { return {&w.storage<T>()}; }
    static std::size_t size(const Cursor& c) { return c.storage->size(); }
    static bool match(Cursor& c, std::uint32_t index, TickWindow window) {
        const std::int64_t d = c.storage->find(index);
        return d >= 0 && newer(c.storage->ticks_at(static_cast<std::size_t>(d)), window);
    }
    static void enter(Cursor& c, std::size_t start) { c.chunk_ticks = &c.storage->ticks_at(start); }
    static bool match_at(Cursor& c, std::size_t offset, TickWindow window) {
        return newer(c.chunk_ticks[offset], window);
    }
    // The first offset from `offset` on, up to `end`, whose value is new to the window: a
    // driving filter passes over the values it rejects without the rest of the loop.
    static std::size_t skip(const Cursor& c, std::size_t offset, std::size_t end,
                            TickWindow window) {
        const Tick this_run = window.this_run;
        const Tick since_last_run = this_run - window.last_run;
        while (offset < end &&
               since_last_run <= this_run - (kAddedOnly ? c.chunk_ticks[offset].added
                                                        : c.chunk_ticks[offset].changed)) {
            ++offset;
        }
        return offset;
    }
    static bool newer(const ComponentTicks& t, TickWindow window) {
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
// With filters alone there is no data to yield, so Query<With<A>> iterates over entity ids.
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
// Walks the terms from left to right, collecting the items of data terms and skipping filters. For
// <Entity, With<A>, Mut<B>> the list grows from <Entity> to <Entity, Mut<B>>, and the result is a
// tuple of those two.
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
    // For a lone Opt<T> this is an optional holding a pointer: empty means the entity did not
    // match, while a null pointer inside means it matched but lacks T. Has<T> likewise separates
    // empty from false.
    static type make(Item item) { return type(std::move(item)); }
};
// std::optional cannot hold a reference, so a read term uses a pointer to the stored component,
// with null for no match.
template <class T>
struct MaybeItem<const T&> {
    using type = const T*;
    static type make(const T& item) { return &item; }
};
}  // namespace detail

template <class... Terms>
class Query {
    using Cursors = std::tuple<typename detail::Term<Terms>::Cursor...>;
    using Indices = std::index_sequence_for<Terms...>;
    // Chunks fit in one page of every required term's storage.
    template <class T>
    static constexpr std::size_t chunk_shift_of() {
        if constexpr (detail::Term<T>::kRequired) {
            return detail::Term<T>::kChunkShift;
        } else {
            return detail::kTickPageShift;
        }
    }
    static constexpr std::size_t kChunkShift =
        std::min({detail::kTickPageShift, chunk_shift_of<Terms>()...});

  public:
    using Item = typename detail::DataItems<std::tuple<>, Terms...>::type;
    using Maybe = typename detail::MaybeItem<Item>::type;
    static constexpr bool kAnyData = (detail::Term<Terms>::kData || ...);
    // With a required term there is always a driving storage; without, every entity slot.
    static constexpr bool kAnyRequired = (detail::Term<Terms>::kRequired || ...);
    // With one required term, that term drives: its cursor needs no alignment test.
    static constexpr bool kOneRequired =
        (std::size_t{0} + ... + std::size_t{detail::Term<Terms>::kRequired}) == 1;
    // Whether a term can pass over a run of positions it rejects when it drives the loop.
    template <class T>
    static constexpr bool skips() {
        if constexpr (detail::Term<T>::kRequired) {
            return detail::Term<T>::kSkips;
        } else {
            return false;
        }
    }
    static constexpr bool kAnySkips = (skips<Terms>() || ...);

    Query(World& world, TickWindow window)
        : world_(&world), window_(window), cursors_(detail::Term<Terms>::make(world)...) {}

    // Walks the driving storage a chunk at a time. The iterator keeps its own cursors, so that
    // once inlined into the caller's loop they can stay in registers.
    class Iterator {
      public:
        [[gnu::always_inline]] Iterator(Query* query, std::size_t position)
            : query_(query),
              cursors_(query->cursors_),
              driver_(query->driver_),
              driver_term_(query->driver_term_),
              position_(position),
              chunk_end_(position) {
            settle();
        }
        [[gnu::always_inline]] Item operator*() {
            return query_->fetch(cursors_, query_->world_->entity_at(index()));
        }
        [[gnu::always_inline]] Iterator& operator++() {
            ++position_;
            settle();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return position_ != other.position_; }
        bool operator==(const Iterator& other) const { return position_ == other.position_; }

      private:
        friend class Query;

        // Moves to the next matching position (or the end), entering the next chunk of the
        // driving storage when this one is done.
        [[gnu::always_inline]] void settle() {
            for (;;) {
                if (position_ == chunk_end_) {
                    if (!enter_chunk()) {
                        return;
                    }
                }
                if constexpr (kAnySkips) {
                    position_ = skip(Indices{});
                    if (position_ == chunk_end_) {
                        continue;
                    }
                }
                if (matches_here()) {
                    return;
                }
                ++position_;
            }
        }
        // Points the driving term at the chunk that starts here; false at the end.
        [[gnu::always_inline]] bool enter_chunk() {
            const std::size_t size = query_->driver_size();
            if (position_ >= size) {
                return false;
            }
            chunk_start_ = position_;
            chunk_end_ = std::min(size, ((position_ >> kChunkShift) + 1) << kChunkShift);
            if constexpr (kAnyRequired) {
                enter_driver(Indices{});
            }
            return true;
        }
        template <std::size_t... I>
        [[gnu::always_inline]] void enter_driver(std::index_sequence<I...>) {
            (enter_one<I, Terms>(), ...);
        }
        template <std::size_t I, class T>
        [[gnu::always_inline]] void enter_one() {
            if constexpr (detail::Term<T>::kRequired) {
                auto& cursor = std::get<I>(cursors_);
                cursor.aligned =
                    kOneRequired || I == driver_term_ || aligned_with_driver(*cursor.storage);
                if (cursor.aligned) {
                    detail::Term<T>::enter(cursor, chunk_start_);
                }
            }
        }
        [[gnu::always_inline]] bool aligned_with_driver(const detail::StorageBase& storage) const {
            if (storage.size() < chunk_end_) {
                return false;
            }
            const std::uint32_t* mine = driver_->entities().data();
            return std::equal(mine + chunk_start_, mine + chunk_end_,
                              storage.entities().data() + chunk_start_);
        }
        template <std::size_t... I>
        [[gnu::always_inline]] std::size_t skip(std::index_sequence<I...>) {
            std::size_t at = position_;
            ((at = skip_one<I, Terms>(at)), ...);
            return at;
        }
        template <std::size_t I, class T>
        [[gnu::always_inline]] std::size_t skip_one(std::size_t at) {
            if constexpr (skips<T>()) {
                if (I == driver_term_) {
                    return chunk_start_ +
                           detail::Term<T>::skip(std::get<I>(cursors_), at - chunk_start_,
                                                 chunk_end_ - chunk_start_, query_->window_);
                }
            }
            return at;
        }
        // The entity index at the current position.
        [[gnu::always_inline]] std::uint32_t index() const {
            if constexpr (kAnyRequired) {
                return driver_->entities()[position_];
            } else {
                return static_cast<std::uint32_t>(position_);
            }
        }
        [[gnu::always_inline]] bool matches_here() {
            if constexpr (kAnyRequired) {
                return match_driven(Indices{});
            } else {
                const std::uint32_t i = index();
                return query_->world_->index_alive(i) && query_->match(cursors_, i);
            }
        }
        // As `match`, for the entity at a position of the driving storage: the driving term is
        // matched by its offset in the chunk, without looking the entity up again.
        template <std::size_t... I>
        [[gnu::always_inline]] bool match_driven(std::index_sequence<I...>) {
            return (match_term<I, Terms>() && ...);
        }
        template <std::size_t I, class T>
        [[gnu::always_inline]] bool match_term() {
            auto& cursor = std::get<I>(cursors_);
            if constexpr (detail::Term<T>::kRequired) {
                if (kOneRequired || cursor.aligned) {
                    return detail::Term<T>::match_at(cursor, position_ - chunk_start_,
                                                     query_->window_);
                }
            }
            return detail::Term<T>::match(cursor, index(), query_->window_);
        }

        Query* query_;
        Cursors cursors_;
        const detail::StorageBase* driver_;
        std::size_t driver_term_;
        std::size_t position_;
        std::size_t chunk_start_ = 0;
        std::size_t chunk_end_;
    };

    [[gnu::always_inline]] Iterator begin() {
        choose_driver();
        return Iterator(this, 0);
    }
    [[gnu::always_inline]] Iterator end() {
        choose_driver();
        return Iterator(this, driver_size());
    }

    // The item of one entity, when it matches.
    Maybe get(Entity entity) {
        if (!world_->is_alive(entity) || !match(cursors_, entity.index)) {
            return Maybe{};
        }
        return detail::MaybeItem<Item>::make(fetch(cursors_, world_->entity_at(entity.index)));
    }
    bool contains(Entity entity) {
        return world_->is_alive(entity) && match(cursors_, entity.index);
    }
    // The item when exactly one entity matches; otherwise none.
    Maybe single() {
        std::optional<std::uint32_t> found;
        for (auto it = begin(); it != end(); ++it) {
            if (found) {
                return Maybe{};
            }
            found = it.index();
        }
        if (!found) {
            return Maybe{};
        }
        match(cursors_, *found);
        return detail::MaybeItem<Item>::make(fetch(cursors_, world_->entity_at(*found)));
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
    bool match_all(Cursors& cursors, std::uint32_t index, std::index_sequence<I...>) {
        return (detail::Term<Terms>::match(std::get<I>(cursors), index, window_) && ...);
    }
    bool match(Cursors& cursors, std::uint32_t index) {
        return match_all(cursors, index, Indices{});
    }

    template <std::size_t I, class T>
    auto fetch_one(Cursors& cursors, Entity e) {
        if constexpr (detail::Term<T>::kData) {
            return std::tuple<typename detail::Term<T>::Item>(
                detail::Term<T>::fetch(std::get<I>(cursors), e, window_));
        } else {
            return std::tuple<>();
        }
    }
    template <std::size_t... I>
    Item fetch_all(Cursors& cursors, Entity e, std::index_sequence<I...>) {
        auto parts = std::tuple_cat(fetch_one<I, Terms>(cursors, e)...);
        if constexpr (!kAnyData) {
            return e;
        } else if constexpr (std::tuple_size_v<decltype(parts)> == 1) {
            return std::get<0>(parts);
        } else {
            return parts;
        }
    }
    [[gnu::always_inline]] Item fetch(Cursors& cursors, Entity e) {
        return fetch_all(cursors, e, Indices{});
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
        pick(Indices{}, best);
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

    World* world_;
    TickWindow window_;
    Cursors cursors_;
    const detail::StorageBase* driver_ = nullptr;
    std::size_t driver_term_ = SIZE_MAX;  // position of the driving term in `Terms`
    bool driver_chosen_ = false;
};

template <class... Terms>
struct SystemParam<Query<Terms...>> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    // Builds a new query for each fetch, so the driver is chosen again from current sizes, and the
    // system's own window decides what counts as added or changed.
    static Query<Terms...> fetch(World& world, State&, SystemMeta& meta) {
        return Query<Terms...>(world, meta.window());
    }
};

// A query outside any system: sees every value as added and changed.
template <class... Terms>
Query<Terms...> World::query() {
    // Writes made through Mut<T> in such a query are stamped with the current change tick.
    return Query<Terms...>(*this, {change_tick_ - kMaxChangeAge, change_tick_});
}

}  // namespace engine
