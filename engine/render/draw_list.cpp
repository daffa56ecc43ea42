// Grouping instances by their (mesh, material) pair.
#include "engine/render/draw_list.hpp"

#include <algorithm>

namespace engine {

// Sorts each instance into its pair's batch, found through last_ or else lookup_, whose values
// index batches_, while clear drops unused batches and rebuilds that map so that the indices still
// match.
void DrawList::add(RenderAssetId mesh, RenderAssetId material, const glm::mat4& world_from_local) {
    if (last_ >= batches_.size() || batches_[last_].mesh != mesh ||
        batches_[last_].material != material) {
        auto [it, inserted] = lookup_.try_emplace({mesh, material}, batches_.size());
        if (inserted) {
            batches_.push_back({mesh, material, {}});
        }
        last_ = it->second;
    }
    batches_[last_].instances.push_back(InstanceTransform::from_matrix(world_from_local));
}

void DrawList::clear() {
    std::erase_if(batches_, [](const DrawBatch& batch) { return batch.instances.empty(); });
    // Erasing shifts the batches behind it: when batch 0 goes, batch 1 becomes batch 0, so the old
    // indices cannot be kept.
    lookup_.clear();
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        batches_[i].instances.clear();
        lookup_.emplace(std::pair{batches_[i].mesh, batches_[i].material}, i);
    }
    last_ = 0;
}

std::size_t DrawList::instance_count() const {
    std::size_t total = 0;
    for (const DrawBatch& batch : batches_) {
        total += batch.instances.size();
    }
    return total;
}

}  // namespace engine
