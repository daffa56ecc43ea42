// Keeping the retained instances in step with the world: only entities whose mesh, material,
// global transform or inherited visibility changed since the last run are looked at.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/asset_id.hpp"
#include "engine/ecs/tick.hpp"
#include "engine/ecs/world.hpp"
#include "engine/render/retained_instances.hpp"

namespace engine::detail {

template <class T>
RenderAssetId render_id(AssetId<T> id) {
    return (RenderAssetId{id.generation} << 32) | id.index;
}

struct ExtractionState {
    std::vector<std::uint8_t> seen;  // by entity index, while collecting one run's changes
    std::vector<std::uint32_t> changed;
    // Sizes of the four storages after the last run: a storage that holds fewer values than
    // it held plus what was added since lost some, and then every instance is checked.
    std::size_t sizes[4] = {0, 0, 0, 0};
};

void extract_instances(World& world, TickWindow window, ExtractionState& state,
                       RetainedInstances& instances);

}  // namespace engine::detail
