// Deferred command application.
#include "engine/ecs/command_queue.hpp"

namespace engine {

void CommandQueue::append(CommandQueue& other) {
    if (commands_.empty()) {
        commands_.swap(other.commands_);
        return;
    }
    for (auto& command : other.commands_) {
        commands_.push_back(std::move(command));
    }
    other.commands_.clear();
}

void CommandQueue::apply(World& world) {
    // Commands may queue more commands here; those run after the current batch, in order.
    while (!commands_.empty()) {
        std::vector<Command> batch;
        batch.swap(commands_);
        for (auto& command : batch) {
            command(world);
        }
    }
}

}  // namespace engine
