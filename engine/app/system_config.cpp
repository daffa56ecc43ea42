// Building system groups.
#include "engine/app/system_config.hpp"

namespace engine {

// Collects systems as a flat node list, with index pairs that order them and ranges that mark
// which nodes were added as one member. chain() turns neighbouring members into edges, while
// conditions, sets and names go onto the nodes present at the time of the call, so systems
// appended later miss them.
void SystemConfigs::add_leaf(std::shared_ptr<System> system) {
    nodes_.push_back({std::move(system), {}, {}, {}, {}});
    members_.push_back({nodes_.size() - 1, nodes_.size()});
}

void SystemConfigs::append(SystemConfigs other) {
    const std::size_t offset = nodes_.size();
    for (auto& node : other.nodes_) {
        nodes_.push_back(std::move(node));
    }
    // Edges index the other group's own list, so they shift by the nodes already here: with two
    // present, its edge 0 to 1 becomes 2 to 3.
    for (const auto& [from, to] : other.edges_) {
        edges_.push_back({from + offset, to + offset});
    }
    // The whole group counts as one member, so a later chain() orders it against its neighbours
    // but adds no order inside it.
    members_.push_back({offset, nodes_.size()});
}

SystemConfigs& SystemConfigs::chain() {
    for (std::size_t i = 1; i < members_.size(); ++i) {
        const auto [a_first, a_last] = members_[i - 1];
        const auto [b_first, b_last] = members_[i];
        // Ranges are half-open: members [0, 2) and [2, 3) give the edges 0 to 2 and 1 to 2.
        for (std::size_t a = a_first; a < a_last; ++a) {
            for (std::size_t b = b_first; b < b_last; ++b) {
                edges_.push_back({a, b});
            }
        }
    }
    return *this;
}

SystemConfigs& SystemConfigs::run_if(const Condition& condition) {
    auto slot = std::make_shared<detail::ConditionSlot>();
    slot->system = condition.instantiate();
    for (auto& node : nodes_) {
        node.conditions.push_back(slot);
    }
    return *this;
}

SystemConfigs& SystemConfigs::in_set(SetLabel set) {
    for (auto& node : nodes_) {
        node.sets.push_back(set);
    }
    return *this;
}

SystemConfigs& SystemConfigs::before(SetLabel set) {
    for (auto& node : nodes_) {
        node.before.push_back(set);
    }
    return *this;
}

SystemConfigs& SystemConfigs::after(SetLabel set) {
    for (auto& node : nodes_) {
        node.after.push_back(set);
    }
    return *this;
}

SystemConfigs& SystemConfigs::named(std::string name) {
    if (nodes_.size() == 1) {
        nodes_.front().system->set_name(std::move(name));
    }
    return *this;
}

}  // namespace engine
