// The world: entities, their components in per-type sparse sets, resources, change ticks, the
// hierarchy, deferred commands and observers.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ecs/command_queue.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ecs/required.hpp"
#include "engine/ecs/storage.hpp"
#include "engine/ecs/tick.hpp"
#include "engine/ecs/type_cache.hpp"

namespace engine {

class System;
template <class... Terms>
class Query;
template <class... C>
class SpawnBatch;

namespace detail {

struct AnyBox {
    virtual ~AnyBox() = default;
};
template <class T>
struct Box final : AnyBox {
    explicit Box(T&& v) : value(std::move(v)) {}
    T value;
};

struct ResourceSlot {
    std::unique_ptr<AnyBox> box;
    ComponentTicks ticks;

    bool present() const { return box != nullptr; }
    template <class T>
    T* get() {
        return box ? &static_cast<Box<T>*>(box.get())->value : nullptr;
    }
};

struct ObserverEntry {
    std::uint64_t id = 0;
    std::optional<Entity> target;  // none: a global observer
    std::shared_ptr<System> system;
};

std::string type_name(const std::type_info& type);

template <class C>
std::unique_ptr<StorageBase> make_storage() {
    return std::make_unique<Storage<C>>();
}

}  // namespace detail

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- entities ----
    // Inlined: it is most of the work of a spawn.
    [[gnu::always_inline]] Entity spawn_empty() {
        std::uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(generations_.size());
            generations_.push_back(0);
            alive_.push_back(0);
        }
        alive_[index] = 1;
        ++alive_count_;
        return {index, generations_[index]};
    }
    template <class... C>
    Entity spawn(C&&... components) {
        if constexpr (detail::all_distinct<std::remove_cvref_t<C>...>) {
            // A new entity holds nothing, so which required components are missing is known
            // without asking the storages.
            return SpawnBatch<std::remove_cvref_t<C>...>(*this).spawn(
                std::forward<C>(components)...);
        } else {
            const Entity entity = spawn_empty();
            insert(entity, std::forward<C>(components)...);
            return entity;
        }
    }
    // Spawns many entities with the same component types, looking their storages up once.
    template <class... C>
    SpawnBatch<C...> spawn_batch() {
        return SpawnBatch<C...>(*this);
    }
    // Room for `more` further entities, and for `more` further values of each of `C...` and of
    // the components they require, so that spawning many at once does not move what is stored.
    // Storages grow by pages, so reserving never moves a stored value.
    template <class... C>
    void reserve(std::size_t more) {
        detail::reserve_geometric(generations_, generations_.size() + more);
        detail::reserve_geometric(alive_, alive_.size() + more);
        (storage<C>().reserve(more), ...);
        reserve_each(more, detail::MissingRequired<C...>{});
    }
    bool is_alive(Entity entity) const {
        return entity.index < generations_.size() && alive_[entity.index] &&
               generations_[entity.index] == entity.generation;
    }
    // Despawns one entity: unlinks it from its parent, and its children lose their parent.
    bool despawn(Entity entity);
    // Despawns an entity and all its descendants, and unlinks it from its parent.
    bool despawn_recursive(Entity entity);
    std::size_t entity_count() const { return alive_count_; }
    // The living entity at a table index (for iteration over all entities).
    Entity entity_at(std::uint32_t index) const { return {index, generations_[index]}; }
    bool index_alive(std::uint32_t index) const { return index < alive_.size() && alive_[index]; }
    std::uint32_t entity_capacity() const { return static_cast<std::uint32_t>(alive_.size()); }

    // ---- components ----
    // Inserts (or replaces) components in order, then their missing required components.
    template <class... C>
    void insert(Entity entity, C&&... components) {
        require_alive(entity);
        (insert_one(entity.index, std::forward<C>(components)), ...);
        (insert_required<std::remove_cvref_t<C>>(entity.index), ...);
    }
    template <class C>
    bool remove(Entity entity) {
        if (!is_alive(entity)) {
            return false;
        }
        return storage<C>().remove(entity.index);
    }
    template <class C>
    bool has(Entity entity) const {
        const auto* s = find_storage(typeid(C));
        return is_alive(entity) && s != nullptr && s->contains(entity.index);
    }
    template <class C>
    const C* get(Entity entity) {
        return is_alive(entity) ? storage<C>().get(entity.index) : nullptr;
    }
    // Write access stamped with the current world tick.
    template <class C>
    std::optional<Mut<C>> get_mut(Entity entity) {
        if (!is_alive(entity)) {
            return std::nullopt;
        }
        auto& s = storage<C>();
        const std::int64_t dense = s.find(entity.index);
        if (dense < 0) {
            return std::nullopt;
        }
        const auto d = static_cast<std::size_t>(dense);
        return Mut<C>(&s.value_at(d), &s.ticks_at(d), {change_tick_, change_tick_});
    }
    template <class C>
    const ComponentTicks* component_ticks(Entity entity) {
        if (!is_alive(entity)) {
            return nullptr;
        }
        auto& s = storage<C>();
        const std::int64_t dense = s.find(entity.index);
        return dense < 0 ? nullptr : &s.ticks_at(static_cast<std::size_t>(dense));
    }
    // The storage of a component type, created empty on first use; its address never changes.
    template <class C>
    detail::Storage<C>& storage() {
        detail::StorageBase* found = storage_cache_.find(&typeid(C));
        if (found == nullptr) {
            found = &add_storage(typeid(C), &detail::make_storage<C>);
        }
        return *static_cast<detail::Storage<C>*>(found);
    }

    // ---- resources ----
    template <class T>
    void insert_resource(T value) {
        auto& slot = resource_slot<T>();
        if (slot.present()) {
            *slot.template get<T>() = std::move(value);
            slot.ticks.changed = change_tick_;
            return;
        }
        slot.box = std::make_unique<detail::Box<T>>(std::move(value));
        slot.ticks = {change_tick_, change_tick_};
    }
    // Inserts the default value unless the resource is present.
    template <class T>
    void init_resource() {
        if (!contains_resource<T>()) {
            insert_resource(T{});
        }
    }
    template <class T>
    bool remove_resource() {
        auto& slot = resource_slot<T>();
        const bool had = slot.present();
        slot.box.reset();
        return had;
    }
    template <class T>
    bool contains_resource() {
        return resource_slot<T>().present();
    }
    template <class T>
    T* get_resource() {
        return resource_slot<T>().template get<T>();
    }
    // The resource; throws a clear error when it is missing.
    template <class T>
    T& resource() {
        T* value = get_resource<T>();
        if (value == nullptr) {
            throw std::runtime_error("resource " + detail::type_name(typeid(T)) +
                                     " does not exist");
        }
        return *value;
    }
    template <class T>
    Mut<T> resource_mut() {
        auto& slot = resource_slot<T>();
        if (!slot.present()) {
            throw std::runtime_error("resource " + detail::type_name(typeid(T)) +
                                     " does not exist");
        }
        return Mut<T>(slot.template get<T>(), &slot.ticks, {change_tick_, change_tick_});
    }
    // The slot of a resource type, created empty on first use; its address never changes.
    template <class T>
    detail::ResourceSlot& resource_slot() {
        return resource_slot(typeid(T));
    }
    detail::ResourceSlot& resource_slot(std::type_index type);

    // ---- change ticks ----
    Tick change_tick() const { return change_tick_; }
    // Returns the tick for a system run that starts now and moves the world past it, so later
    // writes (commands, other systems) are newer than that run.
    Tick increment_change_tick() { return change_tick_++; }

    // ---- hierarchy ----
    // Makes `child` the last child of `parent`, taking it from any previous parent.
    void add_child(Entity parent, Entity child);
    // Adds each of `children` in order, as `add_child` would, looking the storages up once.
    void add_children(Entity parent, std::span<const Entity> children);
    void remove_parent(Entity child);
    std::optional<Entity> parent_of(Entity entity);
    const std::vector<Entity>& children_of(Entity entity);

    // ---- deferred commands ----
    // Commands from systems wait here until the next sync point.
    CommandQueue& deferred() { return deferred_; }
    void flush() { deferred_.apply(*this); }

    // ---- observers ----
    std::uint64_t add_observer(std::type_index event, std::optional<Entity> target,
                               std::shared_ptr<System> system);
    // Runs the global observers of the event, then those attached to `target` (if any).
    // Each observer's commands are applied right after it runs.
    template <class E>
    void trigger(E event, std::optional<Entity> target = std::nullopt) {
        run_observers(typeid(E), &event, target);
    }

    // ---- queries ----
    template <class... Terms>
    Query<Terms...> query();

  private:
    template <class... R>
    void reserve_each([[maybe_unused]] std::size_t more, detail::TypeList<R...>) {
        (storage<R>().reserve(more), ...);
    }
    template <class C>
    void insert_one(std::uint32_t index, C&& component) {
        using T = std::remove_cvref_t<C>;
        T value(std::forward<C>(component));
        storage<T>().insert(index, std::move(value), change_tick_);
    }
    template <class C>
    void insert_required(std::uint32_t index) {
        if constexpr (detail::HasRequired<C>) {
            insert_required_list(index, typename detail::RequiredListOf<C>::type{});
        }
    }
    template <class... R>
    void insert_required_list(std::uint32_t index, Require<R...>) {
        (insert_missing<R>(index), ...);
    }
    template <class R>
    void insert_missing(std::uint32_t index) {
        auto& s = storage<R>();
        if (!s.contains(index)) {
            s.insert(index, R{}, change_tick_);
            insert_required<R>(index);
        }
    }
    const detail::StorageBase* find_storage(const std::type_info& type) const {
        if (const detail::StorageBase* cached = storage_cache_.find(&type)) {
            return cached;
        }
        auto it = storages_.find(type);
        return it == storages_.end() ? nullptr : it->second;
    }
    // The storage of a type met for the first time through this `type_info`: found by type, or
    // made by `make`.
    detail::StorageBase& add_storage(const std::type_info& type,
                                     std::unique_ptr<detail::StorageBase> (*make)());
    void require_alive(Entity entity) const {
        if (!is_alive(entity)) [[unlikely]] {
            throw_not_alive(entity);
        }
    }
    [[noreturn]] static void throw_not_alive(Entity entity);
    void link_child(detail::Storage<Parent>& parents, detail::Storage<Children>& lists,
                    Entity parent, Entity child);
    void unlink_child(detail::Storage<Parent>& parents, detail::Storage<Children>& lists,
                      Entity parent, Entity child);
    void despawn_one(Entity entity, bool unlink_children);
    void run_observers(std::type_index event, void* payload, std::optional<Entity> target);

    std::vector<std::uint32_t> generations_;
    std::vector<std::uint8_t> alive_;
    std::vector<std::uint32_t> free_;
    std::size_t alive_count_ = 0;

    std::unordered_map<std::type_index, detail::StorageBase*> storages_;
    detail::TypeCache<detail::StorageBase> storage_cache_;
    std::vector<std::unique_ptr<detail::StorageBase>> storage_list_;
    detail::Storage<Parent>* parents_ = nullptr;
    detail::Storage<Children>* child_lists_ = nullptr;

    std::unordered_map<std::type_index, detail::ResourceSlot*> resource_index_;
    std::deque<detail::ResourceSlot> resources_;

    std::unordered_map<std::type_index, std::vector<detail::ObserverEntry>> observers_;
    std::uint64_t next_observer_id_ = 1;

    Tick change_tick_ = 1;
    CommandQueue deferred_;
};

}  // namespace engine

// SpawnBatch completes World::spawn for whoever includes only this header.
#include "engine/ecs/spawn_batch.hpp"  // IWYU pragma: export
