// Describing where systems go: `systems(a, b, c).chain().run_if(c).in_set(S)`, and how sets
// relate: `sets(A, B, C).chain()`.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/app/condition.hpp"
#include "engine/app/labels.hpp"
#include "engine/ecs/system.hpp"

namespace engine {

namespace detail {
// A condition shared by every member of a group, evaluated once per schedule run.
struct ConditionSlot {
    std::shared_ptr<System> system;
    std::uint64_t evaluated_in_run = 0;
    bool value = false;
};

struct SystemNode {
    std::shared_ptr<System> system;
    std::vector<SetLabel> sets;
    std::vector<std::shared_ptr<ConditionSlot>> conditions;
    std::vector<SetLabel> before;
    std::vector<SetLabel> after;
};
}  // namespace detail

class SystemConfigs {
  public:
    SystemConfigs() = default;
    template <SystemFunction F>
    SystemConfigs(F&& f) {  // NOLINT: a bare system is a one-system config
        add_leaf(make_system(std::forward<F>(f)));
    }
    explicit SystemConfigs(std::shared_ptr<System> system) { add_leaf(std::move(system)); }

    // Runs the members one after another, with a command sync point after each member that
    // queued commands.
    SystemConfigs& chain();
    // One condition for the whole group, evaluated once before the first member runs.
    SystemConfigs& run_if(const Condition& condition);
    SystemConfigs& in_set(SetLabel set);
    SystemConfigs& before(SetLabel set);
    SystemConfigs& after(SetLabel set);
    // Names a single system (for logs and diagnostics).
    SystemConfigs& named(std::string name);

    // Appends another config as the next member of this group.
    void append(SystemConfigs other);

    std::vector<detail::SystemNode>& nodes() { return nodes_; }
    std::vector<std::pair<std::size_t, std::size_t>>& edges() { return edges_; }

  private:
    void add_leaf(std::shared_ptr<System> system);

    std::vector<detail::SystemNode> nodes_;
    std::vector<std::pair<std::size_t, std::size_t>> edges_;    // ordering between nodes
    std::vector<std::pair<std::size_t, std::size_t>> members_;  // [first, last) node ranges
};

// A group of systems or groups, in order.
template <class... Items>
SystemConfigs systems(Items&&... items) {
    SystemConfigs group;
    (group.append(SystemConfigs(std::forward<Items>(items))), ...);
    return group;
}

class SetConfigs {
  public:
    explicit SetConfigs(std::vector<SetLabel> sets) : sets_(std::move(sets)) {}

    // Every system of each set runs before every system of the next one.
    SetConfigs& chain() {
        chained_ = true;
        return *this;
    }
    // A condition per set, evaluated once per schedule run for all of the set's systems.
    SetConfigs& run_if(const Condition& condition) {
        conditions_.push_back(condition);
        return *this;
    }

    const std::vector<SetLabel>& labels() const { return sets_; }
    bool chained() const { return chained_; }
    const std::vector<Condition>& conditions() const { return conditions_; }

  private:
    std::vector<SetLabel> sets_;
    bool chained_ = false;
    std::vector<Condition> conditions_;
};

template <class... Labels>
SetConfigs sets(Labels... labels) {
    return SetConfigs({SetLabel(labels)...});
}

}  // namespace engine
