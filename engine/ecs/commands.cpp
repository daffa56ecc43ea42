// Entity commands that need no template.
#include "engine/ecs/commands.hpp"

namespace engine {

EntityCommands& EntityCommands::despawn() {
    // Copy the id out, since the lambda runs at apply time, when this often temporary object may
    // be gone; capturing `this` would dangle.
    const Entity e = entity_;
    commands_->push([e](World& w) { w.despawn(e); });
    return *this;
}

EntityCommands& EntityCommands::despawn_recursive() {
    const Entity e = entity_;
    commands_->push([e](World& w) { w.despawn_recursive(e); });
    return *this;
}

EntityCommands& EntityCommands::with_children(const std::function<void(ChildBuilder&)>& build) {
    // `build` runs right now and only the edits it queues are deferred. The builder lives on this
    // stack frame, so the callback must not keep a reference to it.
    ChildBuilder builder(*commands_, entity_);
    build(builder);
    return *this;
}

EntityCommands& EntityCommands::add_child(Entity child) {
    const Entity parent = entity_;
    commands_->push([parent, child](World& w) {
        // Tested when applied, because a command queued earlier may have despawned either entity.
        if (w.is_alive(parent) && w.is_alive(child)) {
            w.add_child(parent, child);
        }
    });
    return *this;
}

EntityCommands& EntityCommands::set_parent(Entity parent) {
    const Entity child = entity_;
    commands_->push([parent, child](World& w) {
        if (w.is_alive(parent) && w.is_alive(child)) {
            w.add_child(parent, child);
        }
    });
    return *this;
}

EntityCommands& EntityCommands::queue(std::function<void(World&, Entity)> command) {
    const Entity e = entity_;
    commands_->push([command = std::move(command), e](World& w) {
        // If the entity has died by then, the edit is dropped silently.
        if (w.is_alive(e)) {
            command(w, e);
        }
    });
    return *this;
}

}  // namespace engine
