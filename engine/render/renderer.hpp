// The OpenGL scene renderer: cached meshes and materials, instanced draws per (mesh, material).
//
// A frame is begin_frame (clear) -> draw_3d for the camera -> whatever the caller draws on top
// (the interface) -> end_frame; then the window presents it. Colours reach the target already
// sRGB-encoded: the shaders encode and GL_FRAMEBUFFER_SRGB stays off, so the picture is the same
// on every driver and framebuffer. Whoever draws after draw_3d must write encoded colours too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/retained_instances.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/transform/global_transform.hpp"
#include "engine/visibility/culling.hpp"

namespace engine {

struct RenderStats {
    std::uint32_t draw_calls = 0;
    std::uint64_t instances = 0;
    // Retained instances: bytes written to GPU instance buffers this frame, and the bytes
    // those buffers hold in all.
    std::uint64_t uploaded_bytes = 0;
    std::uint64_t instance_buffer_bytes = 0;
    // Subtrees left out because their bounds were outside the frustum, or hidden last frame.
    std::uint32_t groups_outside = 0;
    std::uint32_t groups_occluded = 0;
};

// A rectangle of the target in physical pixels, from its top-left corner.
struct Viewport {
    glm::uvec2 position{0u, 0u};
    glm::uvec2 size{0u, 0u};
};

// One camera's view of the scene.
struct View3d {
    // The camera's world placement; it looks along its local -Z.
    GlobalTransform camera;
    PerspectiveProjection projection;
    // None: the whole target. The projection's aspect ratio follows the viewport.
    std::optional<Viewport> viewport;
    // Uniform white ambient light: the share of the base colour that every surface shows.
    float ambient = 0.08f;
};

class Renderer {
  public:
    // Needs a current OpenGL 3.3+ context (the Window's) for its whole life, so it must be
    // destroyed before the window. Throws std::runtime_error without one.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Uploads the mesh unless this id already holds this version. A mesh that fails
    // validation is not kept (and draws nothing); returns whether the id now holds it.
    bool upload_mesh(RenderAssetId id, std::uint64_t version, const Mesh& mesh);
    void remove_mesh(RenderAssetId id);
    std::optional<std::uint64_t> mesh_version(RenderAssetId id) const;
    // Local bounds of an uploaded mesh.
    std::optional<Aabb> mesh_bounds(RenderAssetId id) const;

    // Same for materials (kept on the CPU; they become per-draw uniforms).
    void upload_material(RenderAssetId id, std::uint64_t version, const StandardMaterial& material);
    void remove_material(RenderAssetId id);
    std::optional<std::uint64_t> material_version(RenderAssetId id) const;

    // Starts a frame on the current framebuffer of the given size in physical pixels, cleared
    // to the colour. A zero-size target (minimised window) skips the frame: nothing is drawn.
    void begin_frame(glm::uvec2 target_size, const Color& clear_color);
    // Draws every non-empty batch whose mesh and material are both uploaded, one instanced
    // draw per batch. A zero-size viewport draws nothing. Leaves GL as the interface expects
    // it: no program or vertex array bound, depth test, culling and blending off, viewport
    // on the whole target.
    void draw_3d(const View3d& view, const DrawList& list);
    // The same for retained instances: each batch's GPU copy is rewritten only over its dirty
    // slots (and only when the batch is drawn), subtrees are drawn nearest first and left out
    // as `culling` allows. Clears the dirty ranges it uploads.
    void draw_3d(const View3d& view, RetainedInstances& scene, const Culling& culling);
    void end_frame();
    // Waits until the GPU has carried out every command sent so far (for timing the GPU side).
    void finish();

    bool frame_skipped() const;
    glm::uvec2 target_size() const;
    // Counts of the frame in progress, or of the last one after end_frame.
    const RenderStats& stats() const;

    // The target's pixels as drawn so far (call before the window swaps).
    Screenshot read_pixels() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
