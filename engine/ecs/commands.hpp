// Commands: world edits queued by a system and applied at the next sync point, in the order
// queued. Spawning hands out the new entity's id at once.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

class ChildBuilder;
class Commands;

template <class E>
class Trigger;

namespace detail {
template <class T>
auto shared_value(T&& value) {
    return std::make_shared<std::remove_cvref_t<T>>(std::forward<T>(value));
}
template <class... C>
auto shared_bundle(C&&... components) {
    return std::make_shared<std::tuple<std::remove_cvref_t<C>...>>(std::forward<C>(components)...);
}
}  // namespace detail

// Queued edits of one entity.
class EntityCommands {
  public:
    EntityCommands(Commands& commands, Entity entity) : commands_(&commands), entity_(entity) {}

    Entity id() const { return entity_; }

    template <class... C>
    EntityCommands& insert(C&&... components);
    template <class C>
    EntityCommands& remove();
    // Despawns this entity; its children lose their parent.
    EntityCommands& despawn();
    // Despawns this entity with all its descendants, unlinking it from its parent.
    EntityCommands& despawn_recursive();
    // Spawns children through the builder, in call order.
    EntityCommands& with_children(const std::function<void(ChildBuilder&)>& build);
    EntityCommands& add_child(Entity child);
    EntityCommands& set_parent(Entity parent);
    // Attaches an observer (a system whose first parameter is `Trigger<E>`) to this entity.
    template <class F>
    EntityCommands& observe(F&& observer);
    // Triggers an event targeted at this entity when the commands apply.
    template <class E>
    EntityCommands& trigger(E event);
    // Queues any edit of this entity.
    EntityCommands& queue(std::function<void(World&, Entity)> command);

    Commands& commands() { return *commands_; }

  private:
    Commands* commands_;
    Entity entity_;
};

class Commands {
  public:
    Commands(World& world, CommandQueue& queue) : world_(&world), queue_(&queue) {}

    // Reserves an entity now; its components arrive when the commands apply.
    template <class... C>
    EntityCommands spawn(C&&... components) {
        EntityCommands e(*this, world_->spawn_empty());
        if constexpr (sizeof...(C) > 0) {
            e.insert(std::forward<C>(components)...);
        }
        return e;
    }
    EntityCommands entity(Entity entity) { return EntityCommands(*this, entity); }

    template <class T>
    void insert_resource(T value) {
        auto shared = detail::shared_value(std::move(value));
        push([shared](World& w) { w.insert_resource(std::move(*shared)); });
    }
    template <class T>
    void init_resource() {
        push([](World& w) { w.init_resource<T>(); });
    }
    template <class T>
    void remove_resource() {
        push([](World& w) { w.remove_resource<T>(); });
    }
    // Triggers a global event: every global observer of it runs when the commands apply.
    template <class E>
    void trigger(E event) {
        auto shared = detail::shared_value(std::move(event));
        push([shared](World& w) { w.trigger(std::move(*shared)); });
    }
    template <class E>
    void trigger_targets(E event, Entity target) {
        auto shared = detail::shared_value(std::move(event));
        push([shared, target](World& w) { w.trigger(std::move(*shared), target); });
    }
    // Adds a global observer.
    template <class F>
    void add_observer(F&& observer);
    // Queues an arbitrary edit of the whole world.
    void queue(std::function<void(World&)> command) { push(std::move(command)); }

    World& world() { return *world_; }
    void push(CommandQueue::Command command) { queue_->push(std::move(command)); }

  private:
    World* world_;
    CommandQueue* queue_;
};

// Spawns children of one parent, in call order.
class ChildBuilder {
  public:
    ChildBuilder(Commands& commands, Entity parent) : commands_(&commands), parent_(parent) {}

    template <class... C>
    EntityCommands spawn(C&&... components) {
        EntityCommands child = commands_->spawn(std::forward<C>(components)...);
        const Entity parent = parent_;
        const Entity id = child.id();
        commands_->push([parent, id](World& w) {
            if (w.is_alive(parent) && w.is_alive(id)) {
                w.add_child(parent, id);
            }
        });
        return child;
    }
    Entity parent_entity() const { return parent_; }
    Commands& commands() { return *commands_; }

  private:
    Commands* commands_;
    Entity parent_;
};

template <class... C>
EntityCommands& EntityCommands::insert(C&&... components) {
    auto bundle = detail::shared_bundle(std::forward<C>(components)...);
    const Entity e = entity_;
    commands_->push([bundle, e](World& w) {
        if (!w.is_alive(e)) {
            return;
        }
        std::apply([&](auto&... parts) { w.insert(e, std::move(parts)...); }, *bundle);
    });
    return *this;
}

template <class C>
EntityCommands& EntityCommands::remove() {
    const Entity e = entity_;
    commands_->push([e](World& w) { w.remove<C>(e); });
    return *this;
}

template <class E>
EntityCommands& EntityCommands::trigger(E event) {
    commands_->trigger_targets(std::move(event), entity_);
    return *this;
}

template <>
struct SystemParam<Commands> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    static Commands fetch(World& world, State&, SystemMeta& meta) {
        return Commands(world, meta.commands);
    }
};

}  // namespace engine
