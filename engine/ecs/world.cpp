// World: entity allocation, despawning, hierarchy links, resources and observers.
#include "engine/ecs/world.hpp"

#include <algorithm>

#include "engine/ecs/system.hpp"

#include <cxxabi.h>

namespace engine {

namespace detail {
// The demangler returns a malloc'ed buffer, so the text is copied into the string before the
// buffer is freed. When demangling fails, the raw type name is used and the free gets null, which
// is harmless.
std::string type_name(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace detail

// The hierarchy's storages are made up front: despawning and linking reach them every time.
World::World() {
    // These raw pointers stay valid while more storages are added, because the list holds each
    // storage through its own unique_ptr.
    parents_ = &storage<Parent>();
    child_lists_ = &storage<Children>();
}

World::~World() {
    // Observers and resources may hold values whose destructors reach into other resources;
    // drop entities' components first, then resources in reverse order of creation.
    observers_.clear();
    // The list owns the storages; the map and the cache below it hold only raw pointers into it.
    storage_list_.clear();
    storages_.clear();
    storage_cache_.clear();
    while (!resources_.empty()) {
        resources_.back().box.reset();
        resources_.pop_back();
    }
}

detail::StorageBase& World::add_storage(const std::type_info& type,
                                        std::unique_ptr<detail::StorageBase> (*make)()) {
    // Looks up by type_index rather than by address, so a second type_info object for the same
    // type finds the existing storage. Either way the address asked with is cached at the end, and
    // the next lookup with it hits.
    auto it = storages_.find(type);
    detail::StorageBase* storage = nullptr;
    if (it != storages_.end()) {
        storage = it->second;
    } else {
        storage = storage_list_.emplace_back(make()).get();
        storages_.emplace(type, storage);
    }
    storage_cache_.insert(&type, storage);
    return *storage;
}

void World::throw_not_alive(Entity entity) {
    throw std::runtime_error("entity " + entity.to_string() + " does not exist");
}

void World::despawn_one(Entity entity, bool unlink_children) {
    if (unlink_children) {
        if (const Children* children = child_lists_->get(entity.index)) {
            for (Entity child : children->entities) {
                // Removal goes by index alone, so a stale handle whose index has been reused would
                // strip the link of an unrelated entity.
                if (is_alive(child)) {
                    parents_->remove(child.index);
                }
            }
        }
    }
    // Most storages do not hold any given entity; ask before paying for the virtual call, which
    // then needs no second look-up.
    for (auto& s : storage_list_) {
        const std::int64_t dense = s->find(entity.index);
        if (dense >= 0) {
            // A swap-remove: with five values stored, removing position 1 moves the value at
            // position 4 into it. Dense positions found earlier in this storage may therefore be
            // out of date.
            s->remove_at(entity.index, static_cast<std::size_t>(dense));
        }
    }
    for (auto& [type, entries] : observers_) {
        std::erase_if(entries, [&](const detail::ObserverEntry& o) { return o.target == entity; });
    }
    alive_[entity.index] = 0;
    // The new generation sets the next entity at this index apart from old handles, so it is
    // bumped before the index is offered for reuse.
    ++generations_[entity.index];
    free_.push_back(entity.index);
    --alive_count_;
}

bool World::despawn(Entity entity) {
    if (!is_alive(entity)) {
        return false;
    }
    // Must come first: it does nothing for a dead entity, and it needs the Parent value that
    // despawn_one removes.
    remove_parent(entity);
    despawn_one(entity, true);
    return true;
}

bool World::despawn_recursive(Entity entity) {
    if (!is_alive(entity)) {
        return false;
    }
    // Only the root is taken out of a surviving parent's list; the lists further down disappear
    // with their owners.
    remove_parent(entity);
    std::vector<Entity> pending{entity};
    // The subtree is collected in full before anything is despawned, since despawning an entity
    // also removes the Children list the walk reads. For A with children B and C the order is A,
    // C, B.
    std::vector<Entity> subtree;
    while (!pending.empty()) {
        const Entity current = pending.back();
        pending.pop_back();
        subtree.push_back(current);
        if (const Children* children = child_lists_->get(current.index)) {
            for (Entity child : children->entities) {
                if (is_alive(child)) {
                    pending.push_back(child);
                }
            }
        }
    }
    for (Entity e : subtree) {
        // An entity listed twice is collected twice; without this test its index would enter the
        // free list twice.
        if (is_alive(e)) {
            despawn_one(e, false);
        }
    }
    return true;
}

void World::add_child(Entity parent, Entity child) {
    add_children(parent, std::span<const Entity>(&child, 1));
}

void World::add_children(Entity parent, std::span<const Entity> children) {
    require_alive(parent);
    auto& parents = *parents_;
    auto& lists = *child_lists_;
    // A child that throws leaves those before it linked.
    for (const Entity child : children) {
        link_child(parents, lists, parent, child);
    }
}

void World::link_child(detail::Storage<Parent>& parents, detail::Storage<Children>& lists,
                       Entity parent, Entity child) {
    require_alive(child);
    if (parent == child) {
        throw std::runtime_error("entity " + child.to_string() + " cannot be its own parent");
    }
    if (Parent* link = parents.get(child.index)) {
        const Entity old = link->entity;
        if (!is_alive(old)) {
            // A link to a despawned parent is replaced: a change, not an addition.
            const auto slot = static_cast<std::size_t>(parents.find(child.index));
            link->entity = parent;
            parents.ticks_at(slot).changed = change_tick_;
        } else if (old == parent) {
            // Already a child: move it to the end, as re-adding implies.
            const std::int64_t list_slot = lists.find(parent.index);
            // If the parent has lost its list, control falls through to the code below, which
            // makes a new one.
            if (list_slot >= 0) {
                const auto slot = static_cast<std::size_t>(list_slot);
                auto& list = lists.value_at(slot).entities;
                // With the list a, b, c, re-adding a gives b, c, a.
                std::erase(list, child);
                list.push_back(child);
                lists.ticks_at(slot).changed = change_tick_;
                return;
            }
        } else {
            // Unlinking removes the old Parent value, which insert_new requires, so moving between
            // living parents counts as an addition.
            unlink_child(parents, lists, old, child);
            parents.insert_new(child.index, Parent{parent}, change_tick_);
        }
    } else {
        parents.insert_new(child.index, Parent{parent}, change_tick_);
    }
    insert_required<Parent>(child.index);
    // Looked up only now, because unlinking may have removed the old parent's emptied list and
    // moved this parent's list into its position.
    const std::int64_t list_slot = lists.find(parent.index);
    if (list_slot >= 0) {
        const auto slot = static_cast<std::size_t>(list_slot);
        lists.value_at(slot).entities.push_back(child);
        lists.ticks_at(slot).changed = change_tick_;
    } else {
        lists.insert_new(parent.index, Children{{child}}, change_tick_);
        insert_required<Children>(parent.index);
    }
}

// Takes `child` from the list of its living `parent`; a parent left with no children loses
// its Children component.
void World::unlink_child(detail::Storage<Parent>& parents, detail::Storage<Children>& lists,
                         Entity parent, Entity child) {
    parents.remove(child.index);
    const std::int64_t list_slot = lists.find(parent.index);
    if (list_slot < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(list_slot);
    auto& list = lists.value_at(slot).entities;
    std::erase(list, child);
    lists.ticks_at(slot).changed = change_tick_;
    if (list.empty()) {
        lists.remove(parent.index);
    }
}

void World::remove_parent(Entity child) {
    if (!is_alive(child)) {
        return;
    }
    auto& parents = *parents_;
    const Parent* link = parents.get(child.index);
    // A link to a dead parent is left in place; link_child overwrites it when the child gets a new
    // parent.
    if (link == nullptr || !is_alive(link->entity)) {
        return;
    }
    // The parent is passed by value, as the link it is read from is destroyed inside the call.
    unlink_child(parents, *child_lists_, link->entity, child);
}

std::optional<Entity> World::parent_of(Entity entity) {
    const Parent* parent = get<Parent>(entity);
    if (parent == nullptr || !is_alive(parent->entity)) {
        return std::nullopt;
    }
    return parent->entity;
}

// The reference points into the storage, so copy the list before linking, unlinking or despawning
// while walking it. The static empty list outlives the call.
const std::vector<Entity>& World::children_of(Entity entity) {
    static const std::vector<Entity> kNone;
    const Children* children = get<Children>(entity);
    return children == nullptr ? kNone : children->entities;
}

detail::ResourceSlot& World::resource_slot(std::type_index type) {
    auto it = resource_index_.find(type);
    if (it != resource_index_.end()) {
        return *it->second;
    }
    auto& slot = resources_.emplace_back();
    // The index keeps the slot's address, so the container must not move its elements as it grows.
    resource_index_.emplace(type, &slot);
    return slot;
}

std::uint64_t World::add_observer(std::type_index event, std::optional<Entity> target,
                                  std::shared_ptr<System> system) {
    const std::uint64_t id = next_observer_id_++;
    observers_[event].push_back({id, target, std::move(system)});
    return id;
}

void World::run_observers(std::type_index event, void* payload, std::optional<Entity> target) {
    auto it = observers_.find(event);
    if (it == observers_.end()) {
        return;
    }
    // Copy first: observers may add or remove observers while they run.
    std::vector<std::shared_ptr<System>> selected;
    // Observers without a target run first, then those bound to this entity. The shared pointers
    // keep a selected system alive, and it still runs even if an earlier observer removes it.
    for (const auto& entry : it->second) {
        if (!entry.target) {
            selected.push_back(entry.system);
        }
    }
    if (target) {
        for (const auto& entry : it->second) {
            if (entry.target && *entry.target == *target) {
                selected.push_back(entry.system);
            }
        }
    }
    detail::TriggerInput input{payload, target.value_or(Entity::placeholder())};
    for (auto& system : selected) {
        system->run(*this, &input);
        // Applied after each observer, so the next one sees its changes.
        system->commands().apply(*this);
    }
}

}  // namespace engine
