// Schedule building (topological order) and running (conditions, sync points).
#include "engine/app/schedule.hpp"

#include <algorithm>
#include <queue>
#include <stdexcept>

namespace engine {

// Records systems and ordering rules, turns them into one linear order and runs that order on a
// world, holding back commands until a sync point. Adding systems or configuring sets only marks
// the schedule dirty; the next `run` calls `build`, which resolves sets to links between systems,
// sorts them and gathers each system's conditions. `Schedules` owns one schedule per label, and
// `run_schedule` looks it up and runs it.
void Schedule::add_systems(SystemConfigs configs) {
    const std::size_t offset = nodes_.size();
    for (auto& node : configs.nodes()) {
        nodes_.push_back(std::move(node));
    }
    for (const auto& [from, to] : configs.edges()) {
        // Edge indices count from the start of the added batch, so they are shifted: with 3
        // systems present, edge 0 to 1 becomes 3 to 4.
        edges_.push_back({from + offset, to + offset});
    }
    dirty_ = true;
}

void Schedule::configure_sets(const SetConfigs& configs) {
    const auto& labels = configs.labels();
    if (configs.chained()) {
        // Only neighbours are linked: sets A, B, C give A before B and B before C.
        for (std::size_t i = 1; i < labels.size(); ++i) {
            set_orders_.push_back({labels[i - 1], labels[i]});
        }
    }
    for (const auto& label : labels) {
        for (const auto& condition : configs.conditions()) {
            // One slot per label and condition, shared by every system in that set, so the members
            // get a single answer per run.
            auto slot = std::make_shared<detail::ConditionSlot>();
            slot->system = condition.instantiate();
            set_conditions_[label].push_back(std::move(slot));
        }
    }
    dirty_ = true;
}

void Schedule::build() {
    const std::size_t n = nodes_.size();
    std::unordered_map<SetLabel, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& set : nodes_[i].sets) {
            members[set].push_back(i);
        }
    }
    std::vector<std::vector<std::size_t>> successors(n);
    predecessors_.assign(n, {});
    // The same pair may be linked twice. Both lists then hold the duplicate, so the in-degree
    // count below still reaches zero.
    auto link = [&](std::size_t from, std::size_t to) {
        successors[from].push_back(to);
        predecessors_[to].push_back(from);
    };
    for (const auto& [from, to] : edges_) {
        link(from, to);
    }
    for (const auto& order : set_orders_) {
        // Indexing a set without members creates an empty list, so an order that names it adds no
        // links.
        for (std::size_t a : members[order.before]) {
            for (std::size_t b : members[order.after]) {
                link(a, b);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& set : nodes_[i].before) {
            for (std::size_t b : members[set]) {
                link(i, b);
            }
        }
        for (const auto& set : nodes_[i].after) {
            for (std::size_t a : members[set]) {
                link(a, i);
            }
        }
    }

    // Kahn's algorithm, taking the earliest registered ready system first.
    std::vector<std::size_t> in_degree(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        in_degree[i] = predecessors_[i].size();
    }
    // A min-heap of indices makes the order repeatable: with systems 0, 1, 2 and only 2 before 0,
    // the result is 1, 2, 0.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < n; ++i) {
        if (in_degree[i] == 0) {
            ready.push(i);
        }
    }
    order_.clear();
    while (!ready.empty()) {
        const std::size_t i = ready.top();
        ready.pop();
        order_.push_back(i);
        for (std::size_t next : successors[i]) {
            if (--in_degree[next] == 0) {
                ready.push(next);
            }
        }
    }
    // Systems on a cycle never reach zero, nor do those ordered after one, so the message can also
    // name systems that merely follow it.
    if (order_.size() != n) {
        std::string names;
        for (std::size_t i = 0; i < n; ++i) {
            if (in_degree[i] != 0) {
                names += (names.empty() ? "" : ", ") + nodes_[i].system->name();
            }
        }
        throw std::logic_error("schedule " + name_ + " has an ordering cycle among: " + names);
    }

    // Set conditions come before the system's own. `run` stops at the first false one, so a closed
    // set keeps the system's own conditions from being evaluated.
    node_conditions_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& set : nodes_[i].sets) {
            auto it = set_conditions_.find(set);
            if (it != set_conditions_.end()) {
                for (const auto& slot : it->second) {
                    node_conditions_[i].push_back(slot.get());
                }
            }
        }
        for (const auto& slot : nodes_[i].conditions) {
            node_conditions_[i].push_back(slot.get());
        }
    }
    pending_.assign(n, 0);
    dirty_ = false;
}

void Schedule::run(World& world) {
    if (running_) {
        throw std::logic_error("schedule " + name_ + " cannot run inside itself");
    }
    if (dirty_) {
        build();
    }
    running_ = true;
    // A new run number makes every cached condition answer stale without visiting the slots.
    ++run_count_;
    bool any_pending = false;
    // A flush covers the whole world queue, so all pending marks are cleared together.
    auto sync = [&] {
        world.flush();
        std::fill(pending_.begin(), pending_.end(), 0);
        any_pending = false;
    };
    try {
        for (std::size_t i : order_) {
            bool allowed = true;
            for (detail::ConditionSlot* slot : node_conditions_[i]) {
                // A shared condition is evaluated when the first system using it is reached; later
                // ones reuse that answer even if a system in between changed what it reads.
                if (slot->evaluated_in_run != run_count_) {
                    slot->evaluated_in_run = run_count_;
                    slot->value = evaluate_condition(*slot->system, world);
                }
                if (!slot->value) {
                    allowed = false;
                    break;
                }
            }
            if (!allowed) {
                // Later systems ordered after this one still wait for what came before it.
                if (any_pending && std::any_of(predecessors_[i].begin(), predecessors_[i].end(),
                                               [&](std::size_t p) { return pending_[p] != 0; })) {
                    // Passes the mark along, since only direct predecessors are checked: if A
                    // queued commands, B is skipped and C follows B, C still syncs first.
                    pending_[i] = 1;
                }
                continue;
            }
            System& system = *nodes_[i].system;
            if (any_pending) {
                const bool ordered_after_pending =
                    std::any_of(predecessors_[i].begin(), predecessors_[i].end(),
                                [&](std::size_t p) { return pending_[p] != 0; });
                // An exclusive system syncs whenever anything is pending. Others do so only if a
                // direct predecessor is marked, so a system with no order relative to the queuing
                // one may run before its commands are applied.
                if (system.is_exclusive() || ordered_after_pending) {
                    sync();
                }
            }
            system.run(world);
            if (!system.commands().empty()) {
                world.deferred().append(system.commands());
                pending_[i] = 1;
                any_pending = true;
            }
        }
        // Runs even when no system is marked, because conditions can queue commands without
        // setting a mark.
        sync();
    } catch (...) {
        // Without this reset, a schedule that threw would be refused as running inside itself on
        // its next run.
        running_ = false;
        throw;
    }
    running_ = false;
}

Schedule& Schedules::entry(const ScheduleLabel& label) {
    auto& slot = schedules_[label];
    if (!slot) {
        // Held by pointer, so references to a schedule stay valid when others are added.
        slot = std::make_unique<Schedule>(label.debug_name);
    }
    return *slot;
}

Schedule* Schedules::find(const ScheduleLabel& label) {
    auto it = schedules_.find(label);
    return it == schedules_.end() ? nullptr : it->second.get();
}

void run_schedule(World& world, const ScheduleLabel& label) {
    auto* schedules = world.get_resource<Schedules>();
    if (schedules == nullptr) {
        return;
    }
    // `find` does not create, so running a label that has no schedule does nothing.
    if (Schedule* schedule = schedules->find(label)) {
        schedule->run(world);
    }
}

}  // namespace engine
