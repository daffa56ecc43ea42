// A schedule: systems ordered by chains, sets and before/after constraints, run one after
// another in a stable order (registration order where nothing else decides), with command sync
// points after ordered systems that queued commands, and at the end.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/labels.hpp"
#include "engine/app/system_config.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

class Schedule {
  public:
    explicit Schedule(std::string name) : name_(std::move(name)) {}

    void add_systems(SystemConfigs configs);
    void configure_sets(const SetConfigs& configs);
    void run(World& world);

    const std::string& name() const { return name_; }
    std::size_t system_count() const { return nodes_.size(); }

  private:
    void build();

    struct SetOrder {
        SetLabel before;
        SetLabel after;
    };

    std::string name_;
    std::vector<detail::SystemNode> nodes_;
    std::vector<std::pair<std::size_t, std::size_t>> edges_;
    std::vector<SetOrder> set_orders_;
    std::unordered_map<SetLabel, std::vector<std::shared_ptr<detail::ConditionSlot>>>
        set_conditions_;

    bool dirty_ = true;
    bool running_ = false;
    std::vector<std::size_t> order_;
    std::vector<std::vector<std::size_t>> predecessors_;
    std::vector<std::vector<detail::ConditionSlot*>> node_conditions_;
    std::vector<std::uint8_t> pending_;
    std::uint64_t run_count_ = 0;
};

// Every schedule of an application, kept in the world so that systems (a state transition,
// say) can run one.
class Schedules {
  public:
    Schedule& entry(const ScheduleLabel& label);
    Schedule* find(const ScheduleLabel& label);

  private:
    std::unordered_map<ScheduleLabel, std::unique_ptr<Schedule>> schedules_;
};

// Runs a schedule of the world's `Schedules`; a schedule nobody added to does nothing.
void run_schedule(World& world, const ScheduleLabel& label);

}  // namespace engine
