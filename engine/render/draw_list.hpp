// One frame's instances grouped by (mesh, material): each group becomes one instanced draw.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Key of a mesh or material in the renderer's caches (e.g. an asset id).
using RenderAssetId = std::uint64_t;

// An instance's world-from-local matrix as its top three rows (the last row of an affine
// matrix is always 0, 0, 0, 1), which is how the GPU reads it.
struct InstanceTransform {
    std::array<glm::vec4, 3> rows{};

    static InstanceTransform from_matrix(const glm::mat4& m) {
        // glm matrices are column-major: m[column][row].
        return {{glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]),
                 glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                 glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2])}};
    }
};

struct DrawBatch {
    RenderAssetId mesh = 0;
    RenderAssetId material = 0;
    std::vector<InstanceTransform> instances;
};

class DrawList {
  public:
    void add(RenderAssetId mesh, RenderAssetId material, const glm::mat4& world_from_local);

    // Empties every batch for the next frame, keeping the storage of the pairs in use; pairs
    // that stayed empty through a whole frame are dropped.
    void clear();

    // In order of first use; some may be empty.
    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t instance_count() const;

  private:
    struct PairHash {
        std::size_t operator()(const std::pair<RenderAssetId, RenderAssetId>& key) const {
            return std::hash<RenderAssetId>{}(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
        }
    };

    std::vector<DrawBatch> batches_;
    std::unordered_map<std::pair<RenderAssetId, RenderAssetId>, std::size_t, PairHash> lookup_;
    // Instances mostly arrive in runs of the same pair; remember the last one.
    std::size_t last_ = 0;
};

}  // namespace engine
