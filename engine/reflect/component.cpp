// Reflected component and resource access: the parts that need no knowledge of the type.
#include "engine/reflect/component.hpp"

namespace engine {

// Applies and copies values using only the type-specific function pointers behind reflect,
// reflect_mut and insert. An apply takes write access before it tries the value, so the target
// counts as changed even when the result is an error. An empty optional means there was no target,
// which differs from a failed apply.
std::optional<ApplyResult> ReflectComponent::apply(World& world, Entity entity,
                                                   ReflectRef value) const {
    const std::optional<ReflectMut> target = reflect_mut(world, entity);
    if (!target) {
        return std::nullopt;
    }
    return target->apply(value);
}

bool ReflectComponent::copy(World& source, World& destination, Entity source_entity,
                            Entity destination_entity) const {
    const std::optional<ReflectRef> value = reflect(source, source_entity);
    return value && insert(destination, destination_entity, *value);
}

std::optional<ApplyResult> ReflectResource::apply(World& world, ReflectRef value) const {
    const std::optional<ReflectMut> target = reflect_mut(world);
    if (!target) {
        return std::nullopt;
    }
    return target->apply(value);
}

bool ReflectResource::copy(World& source, World& destination) const {
    // A missing source resource ends the copy here with false, before the destination is touched.
    const std::optional<ReflectRef> value = reflect(source);
    return value && insert(destination, *value);
}

}  // namespace engine
