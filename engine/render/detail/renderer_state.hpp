// The renderer's GL state shared by its source files: cached meshes and materials, the
// immediate instance stream, the retained batches' buffers and the occlusion queries.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <glm/mat4x4.hpp>

#include "engine/render/detail/gl_objects.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

namespace detail {

inline constexpr GLuint position_location = 0;
inline constexpr GLuint normal_location = 1;
inline constexpr GLuint uv_location = 2;
inline constexpr GLuint instance_row_location = 3;

struct GpuMesh {
    std::uint64_t version = 0;
    GlVertexArray vertex_array;
    GlBuffer positions;
    GlBuffer normals;
    GlBuffer uvs;
    GlBuffer indices;
    GLsizei index_count = 0;
    Aabb bounds;
};

struct CachedMaterial {
    std::uint64_t version = 0;
    StandardMaterial material;
    LinearRgba base_linear;
};

// A retained batch's GPU copy; capacity grows geometrically.
struct GpuBatch {
    GlBuffer buffer;
    std::size_t capacity = 0;
};

// A subtree's occlusion query and what the last answered one said.
struct GpuGroup {
    GlQuery query;
    bool pending = false;
    bool occluded = false;
};

}  // namespace detail

struct Renderer::Impl {
    detail::GlProgram program;
    GLint clip_from_world_uniform = -1;
    GLint base_color_uniform = -1;
    GLint emissive_uniform = -1;
    GLint ambient_uniform = -1;
    GLint unlit_uniform = -1;

    std::unordered_map<RenderAssetId, detail::GpuMesh> meshes;
    std::unordered_map<RenderAssetId, detail::CachedMaterial> materials;

    // One stream of instance rows for an immediate draw list, grown as needed.
    detail::GlBuffer instance_buffer;
    std::size_t instance_capacity = 0;

    std::unordered_map<std::uint64_t, detail::GpuBatch> batches;
    std::unordered_map<std::uint64_t, detail::GpuGroup> groups;
    // A unit cube (-1..1) for the bounds drawn in occlusion queries.
    detail::GlProgram bounds_program;
    GLint clip_from_local_uniform = -1;
    detail::GlVertexArray cube_vertex_array;
    detail::GlBuffer cube_positions;
    detail::GlBuffer cube_indices;

    glm::uvec2 target{0u, 0u};
    bool in_frame = false;
    RenderStats stats;

    void ensure_instance_capacity(std::size_t count);
    void create_bounds_cube();

    // Sets the viewport and the scene program for a view; returns clip-from-world, or none when
    // nothing is to be drawn (no frame, or an empty viewport).
    std::optional<glm::mat4> begin_scene(const View3d& view);
    // Draws `count` instances starting at row `first` of `buffer` with the mesh and material.
    void draw_instances(const detail::GpuMesh& mesh, const detail::CachedMaterial& material,
                        GLuint buffer, std::size_t first, std::size_t count);
    // Leaves GL as the interface expects it.
    void end_scene();
};

}  // namespace engine
