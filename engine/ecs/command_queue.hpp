// A queue of deferred world edits, applied in the order they were queued.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class World;

class CommandQueue {
  public:
    using Command = std::function<void(World&)>;

    void push(Command command) { commands_.push_back(std::move(command)); }
    bool empty() const { return commands_.empty(); }
    std::size_t size() const { return commands_.size(); }
    // Moves every command of `other` to the end of this queue.
    void append(CommandQueue& other);
    // Runs the queued commands in order; commands queued meanwhile into this queue run too.
    void apply(World& world);

  private:
    std::vector<Command> commands_;
};

}  // namespace engine
