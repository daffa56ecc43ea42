// Random edits of a forest of entities, for checking what propagates down the hierarchy against
// a computation from scratch: own values changed or rewritten as they are, children moved to
// other parents or cut loose, entities despawned alone (their children become roots) or spawned
// under others.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <vector>

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"

namespace test_support {

struct ForestEdits {
    std::function<void(engine::Entity)> change;   // gives the entity a new own value
    std::function<void(engine::Entity)> rewrite;  // writes the value it already has
    std::function<engine::Entity(engine::Entity)> spawn_child;
};

inline bool is_ancestor(engine::World& world, engine::Entity up, engine::Entity e) {
    for (const engine::Parent* p = world.get<engine::Parent>(e); p != nullptr;
         p = world.get<engine::Parent>(p->entity)) {
        if (p->entity == up) {
            return true;
        }
    }
    return false;
}

// Up to four edits of entities picked from `alive`, which is kept up to date; at least
// `keep` entities stay alive.
inline void random_forest_edits(engine::World& world, std::vector<engine::Entity>& alive,
                                std::mt19937& rng, const ForestEdits& edits,
                                std::size_t keep = 10) {
    auto pick = [&]() {
        return alive[std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(rng)];
    };
    const int count = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int k = 0; k < count; ++k) {
        const engine::Entity e = pick();
        switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0:
                edits.change(e);
                break;
            case 1:
                edits.rewrite(e);
                break;
            case 2: {
                const engine::Entity parent = pick();
                if (parent != e && !is_ancestor(world, e, parent)) {
                    world.add_child(parent, e);
                }
                break;
            }
            case 3:
                world.remove_parent(e);
                break;
            case 4:
                if (alive.size() > keep) {
                    world.despawn(e);
                    alive.erase(std::find(alive.begin(), alive.end(), e));
                }
                break;
            default:
                alive.push_back(edits.spawn_child(e));
                break;
        }
    }
}

}  // namespace test_support
