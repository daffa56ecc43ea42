// Reflected access to a component of an entity, or to a resource of a world, for a type that is
// only known through its registration.
#pragma once

#include <optional>

#include "engine/ecs/entity.hpp"
#include "engine/ecs/world.hpp"
#include "engine/reflect/boxed.hpp"
#include "engine/reflect/reflect_ref.hpp"
#include "engine/reflect/type_info.hpp"

namespace engine {

class ReflectComponent {
  public:
    template <Reflected T>
    static ReflectComponent of();

    bool contains(World& world, Entity entity) const { return contains_(world, entity); }
    std::optional<ReflectRef> reflect(World& world, Entity entity) const {
        return reflect_(world, entity);
    }
    // Write access; the component counts as changed from here on.
    std::optional<ReflectMut> reflect_mut(World& world, Entity entity) const {
        return reflect_mut_(world, entity);
    }
    // Converts `value` into a new component and inserts it (replacing one already there, and
    // adding its required components). False when the entity is gone or `value` does not
    // convert.
    bool insert(World& world, Entity entity, ReflectRef value) const {
        return insert_(world, entity, value);
    }
    // Applies `value` onto the entity's component, marking it changed; nothing when the
    // entity has no such component.
    std::optional<ApplyResult> apply(World& world, Entity entity, ReflectRef value) const;
    bool remove(World& world, Entity entity) const { return remove_(world, entity); }
    // Copies the component of `source_entity` onto `destination_entity` of another world.
    bool copy(World& source, World& destination, Entity source_entity,
              Entity destination_entity) const;

  private:
    bool (*contains_)(World&, Entity) = nullptr;
    std::optional<ReflectRef> (*reflect_)(World&, Entity) = nullptr;
    std::optional<ReflectMut> (*reflect_mut_)(World&, Entity) = nullptr;
    bool (*insert_)(World&, Entity, ReflectRef) = nullptr;
    bool (*remove_)(World&, Entity) = nullptr;
};

class ReflectResource {
  public:
    template <Reflected T>
    static ReflectResource of();

    bool contains(World& world) const { return contains_(world); }
    std::optional<ReflectRef> reflect(World& world) const { return reflect_(world); }
    // Write access; the resource counts as changed from here on.
    std::optional<ReflectMut> reflect_mut(World& world) const { return reflect_mut_(world); }
    // Converts `value` and inserts it as the resource (replacing one already there); false
    // when `value` does not convert.
    bool insert(World& world, ReflectRef value) const { return insert_(world, value); }
    // Nothing when the world has no such resource.
    std::optional<ApplyResult> apply(World& world, ReflectRef value) const;
    bool remove(World& world) const { return remove_(world); }
    bool copy(World& source, World& destination) const;

  private:
    bool (*contains_)(World&) = nullptr;
    std::optional<ReflectRef> (*reflect_)(World&) = nullptr;
    std::optional<ReflectMut> (*reflect_mut_)(World&) = nullptr;
    bool (*insert_)(World&, ReflectRef) = nullptr;
    bool (*remove_)(World&) = nullptr;
};

namespace detail {

template <class T>
std::optional<T> convert(ReflectRef value) {
    const TypeInfo& info = type_info<T>();
    std::optional<Boxed> converted = info.ops().from_reflect(info, value);
    if (!converted) {
        return std::nullopt;
    }
    return converted->template take<T>();
}

}  // namespace detail

template <Reflected T>
ReflectComponent ReflectComponent::of() {
    ReflectComponent access;
    access.contains_ = [](World& world, Entity entity) { return world.has<T>(entity); };
    access.reflect_ = [](World& world, Entity entity) -> std::optional<ReflectRef> {
        const T* value = world.get<T>(entity);
        if (value == nullptr) {
            return std::nullopt;
        }
        return ReflectRef::of(*value);
    };
    access.reflect_mut_ = [](World& world, Entity entity) -> std::optional<ReflectMut> {
        auto value = world.get_mut<T>(entity);
        if (!value) {
            return std::nullopt;
        }
        return ReflectMut::of(value->write());
    };
    access.insert_ = [](World& world, Entity entity, ReflectRef value) {
        if (!world.is_alive(entity)) {
            return false;
        }
        std::optional<T> converted = detail::convert<T>(value);
        if (!converted) {
            return false;
        }
        world.insert(entity, std::move(*converted));
        return true;
    };
    access.remove_ = [](World& world, Entity entity) { return world.remove<T>(entity); };
    return access;
}

template <Reflected T>
ReflectResource ReflectResource::of() {
    ReflectResource access;
    access.contains_ = [](World& world) { return world.contains_resource<T>(); };
    access.reflect_ = [](World& world) -> std::optional<ReflectRef> {
        const T* value = world.get_resource<T>();
        if (value == nullptr) {
            return std::nullopt;
        }
        return ReflectRef::of(*value);
    };
    access.reflect_mut_ = [](World& world) -> std::optional<ReflectMut> {
        if (!world.contains_resource<T>()) {
            return std::nullopt;
        }
        return ReflectMut::of(world.resource_mut<T>().write());
    };
    access.insert_ = [](World& world, ReflectRef value) {
        std::optional<T> converted = detail::convert<T>(value);
        if (!converted) {
            return false;
        }
        world.insert_resource(std::move(*converted));
        return true;
    };
    access.remove_ = [](World& world) { return world.remove_resource<T>(); };
    return access;
}

}  // namespace engine
