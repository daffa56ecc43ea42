// OpenGL scene renderer: mesh and material caches, the instance stream and the frame passes.
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/render/detail/renderer_state.hpp"
#include "engine/render/detail/scene_shaders.hpp"

namespace engine {

namespace {

// Draws batches of instances with OpenGL from mesh and material caches keyed by asset id.
// Uploading a mesh builds a vertex array with its own vertex and index buffers, while the
// per-instance rows are pointed into one shared stream buffer at each draw. A frame goes through
// begin_frame, draw_3d and end_frame, with `in_frame` and `target` as the state they share: scenes
// are refused outside a frame, and the target size outlives end_frame so that pixels can still be
// read. The GL work needs the window's context to be current.
template <typename T>
void upload_attribute(detail::GlBuffer& buffer, const std::vector<T>& data, GLuint location,
                      GLint components) {
    // Without data no buffer is made and the location stays disabled in the vertex array.
    if (data.empty()) {
        return;
    }
    buffer = detail::make_buffer();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(location);
    // Records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so the caller must
    // have bound the mesh's vertex array first.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
}

}  // namespace

// Grows at least twofold so that a slowly rising count does not reallocate each frame: from 100, a
// request for 120 gives 200 and one for 500 gives 500. The old contents are discarded, so
// instances must be written after this call.
void Renderer::Impl::ensure_instance_capacity(std::size_t count) {
    if (count <= instance_capacity) {
        return;
    }
    instance_capacity = std::max(count, instance_capacity * 2);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer.get());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instance_capacity * sizeof(InstanceTransform)), nullptr,
                 GL_STREAM_DRAW);
}

void Renderer::Impl::create_bounds_cube() {
    bounds_program =
        detail::link_program(detail::bounds_vertex_shader, detail::bounds_fragment_shader);
    clip_from_local_uniform = glGetUniformLocation(bounds_program.get(), "u_clip_from_local");
    // The bits of a corner's index give its signs, x lowest, then y, then z: corner 5 (binary 101)
    // is (1, -1, 1).
    const float corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    // Two triangles per face; faces are drawn from both sides, so winding does not matter.
    const std::uint8_t indices[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    cube_vertex_array = detail::make_vertex_array();
    glBindVertexArray(cube_vertex_array.get());
    cube_positions = detail::make_buffer();
    glBindBuffer(GL_ARRAY_BUFFER, cube_positions.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(detail::position_location);
    glVertexAttribPointer(detail::position_location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    cube_indices = detail::make_buffer();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cube_indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    // The vertex array is released while the index buffer is still bound, because the element
    // buffer binding is part of its state and must stay recorded there.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Sets up the state shared by all draws of a scene and returns the matrix. On nullopt no GL state
// has been touched, so the caller returns without calling end_scene.
std::optional<glm::mat4> Renderer::Impl::begin_scene(const View3d& view) {
    if (!in_frame) {
        return std::nullopt;
    }
    // Without a viewport the view fills the target. Positions count from the top, so a view 180
    // pixels high at y = 0 in a target 720 high starts at GL row 720 - (0 + 180) = 540.
    const Viewport viewport = view.viewport.value_or(Viewport{{0u, 0u}, target});
    if (viewport.size.x == 0 || viewport.size.y == 0) {
        return std::nullopt;
    }
    const float aspect = static_cast<float>(viewport.size.x) / static_cast<float>(viewport.size.y);
    const glm::mat4 clip_from_world =
        view.projection.compute_matrix(aspect) * glm::inverse(view.camera.compute_matrix());
    // GL counts rows from the bottom.
    glViewport(
        static_cast<GLint>(viewport.position.x),
        static_cast<GLint>(target.y) - static_cast<GLint>(viewport.position.y + viewport.size.y),
        static_cast<GLsizei>(viewport.size.x), static_cast<GLsizei>(viewport.size.y));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CCW);
    glUseProgram(program.get());
    glUniformMatrix4fv(clip_from_world_uniform, 1, GL_FALSE, &clip_from_world[0][0]);
    glUniform1f(ambient_uniform, view.ambient);
    return clip_from_world;
}

// Expects begin_scene to have bound the program, since the uniforms go to the current one. Culling
// is set in both branches because the previous draw's setting would otherwise carry over.
void Renderer::Impl::draw_instances(const detail::GpuMesh& mesh,
                                    const detail::CachedMaterial& cached, GLuint buffer,
                                    std::size_t first, std::size_t count) {
    const StandardMaterial& material = cached.material;
    if (material.cull_mode) {
        glEnable(GL_CULL_FACE);
        glCullFace(*material.cull_mode == Face::Back ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const LinearRgba& base = cached.base_linear;
    glUniform3f(base_color_uniform, base.red, base.green, base.blue);
    glUniform3f(emissive_uniform, material.emissive.red, material.emissive.green,
                material.emissive.blue);
    glUniform1i(unlit_uniform, material.unlit ? 1 : 0);

    glBindVertexArray(mesh.vertex_array.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // GL 3.3 has no base-instance draw, so the batch's start goes into the attribute offsets
    // instead. A transform takes 48 bytes, so with first = 10, row 2 starts at 10 * 48 + 2 * 16 =
    // 512. The vertex array remembers these pointers, so they are set again for each draw.
    for (GLuint row = 0; row < 3; ++row) {
        const std::size_t offset = first * sizeof(InstanceTransform) + row * sizeof(glm::vec4);
        glVertexAttribPointer(detail::instance_row_location + row, 4, GL_FLOAT, GL_FALSE,
                              sizeof(InstanceTransform), reinterpret_cast<const void*>(offset));
    }
    // The null pointer is a byte offset of 0 into the index buffer recorded in the mesh's vertex
    // array.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    stats.draw_calls += 1;
    stats.instances += count;
}

// Undoes what the scene changed, so that later drawing, such as the interface, starts without its
// program, depth test, culling or smaller viewport.
void Renderer::Impl::end_scene() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, static_cast<GLsizei>(target.x), static_cast<GLsizei>(target.y));
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    // Comes before the first GL object is created, as the shaders and instanced attributes below
    // depend on that version.
    detail::require_gl_33();
    impl_->program =
        detail::link_program(detail::scene_vertex_shader, detail::scene_fragment_shader);
    const GLuint program = impl_->program.get();
    impl_->clip_from_world_uniform = glGetUniformLocation(program, "u_clip_from_world");
    impl_->base_color_uniform = glGetUniformLocation(program, "u_base_color");
    impl_->emissive_uniform = glGetUniformLocation(program, "u_emissive");
    impl_->ambient_uniform = glGetUniformLocation(program, "u_ambient");
    impl_->unlit_uniform = glGetUniformLocation(program, "u_unlit");
    impl_->instance_buffer = detail::make_buffer();
    impl_->create_bounds_cube();
}

// Defined here, where Impl is a complete type, which its owning pointer needs in order to delete
// it.
Renderer::~Renderer() = default;

// ---- Assets ------------------------------------------------------------------------------

bool Renderer::upload_mesh(RenderAssetId id, std::uint64_t version, const Mesh& mesh) {
    // A version already in the cache costs one lookup and counts as success.
    if (auto it = impl_->meshes.find(id);
        it != impl_->meshes.end() && it->second.version == version) {
        return true;
    }
    // A rejected mesh also loses its older version, so outdated geometry is not drawn in its
    // place.
    if (const std::string problem = mesh.validate(); !problem.empty()) {
        spdlog::error("Mesh {} (version {}) cannot be drawn: {}", id, version, problem);
        impl_->meshes.erase(id);
        return false;
    }
    detail::GpuMesh gpu;
    gpu.version = version;
    // Computed now because the cache keeps no CPU copy of the vertices; mesh_bounds later hands
    // out this value.
    gpu.bounds = mesh.compute_aabb();
    gpu.vertex_array = detail::make_vertex_array();
    glBindVertexArray(gpu.vertex_array.get());
    upload_attribute(gpu.positions, mesh.positions, detail::position_location, 3);
    upload_attribute(gpu.normals, mesh.normals, detail::normal_location, 3);
    upload_attribute(gpu.uvs, mesh.uvs, detail::uv_location, 2);
    gpu.indices = detail::make_buffer();
    // Must happen while the vertex array is bound, since that is where the index buffer binding is
    // stored.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.index_count = static_cast<GLsizei>(mesh.indices.size());
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
    // buffer and offsets are left to draw_instances, as they differ for each batch.
    for (GLuint row = 0; row < 3; ++row) {
        glEnableVertexAttribArray(detail::instance_row_location + row);
        glVertexAttribDivisor(detail::instance_row_location + row, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The finished mesh replaces an older one in a single step, after all its buffers are filled.
    impl_->meshes.insert_or_assign(id, std::move(gpu));
    return true;
}

void Renderer::remove_mesh(RenderAssetId id) {
    impl_->meshes.erase(id);
}

std::optional<std::uint64_t> Renderer::mesh_version(RenderAssetId id) const {
    auto it = impl_->meshes.find(id);
    return it == impl_->meshes.end() ? std::nullopt : std::optional(it->second.version);
}

// Overwrites without comparing versions, unlike upload_mesh. The base colour is converted to
// linear here, once per upload rather than once per draw.
void Renderer::upload_material(RenderAssetId id, std::uint64_t version,
                               const StandardMaterial& material) {
    impl_->materials.insert_or_assign(
        id, detail::CachedMaterial{version, material, material.base_color.to_linear()});
}

void Renderer::remove_material(RenderAssetId id) {
    impl_->materials.erase(id);
}

// Gives nullopt for an id that was never uploaded, was removed or failed validation.
std::optional<Aabb> Renderer::mesh_bounds(RenderAssetId id) const {
    auto it = impl_->meshes.find(id);
    return it == impl_->meshes.end() ? std::nullopt : std::optional(it->second.bounds);
}

std::optional<std::uint64_t> Renderer::material_version(RenderAssetId id) const {
    auto it = impl_->materials.find(id);
    return it == impl_->materials.end() ? std::nullopt : std::optional(it->second.version);
}

// ---- Frame -------------------------------------------------------------------------------

void Renderer::begin_frame(glm::uvec2 target_size, const Color& clear_color) {
    impl_->target = target_size;
    impl_->stats = {};
    // An empty target leaves the frame closed, which makes begin_scene refuse each view until the
    // next begin_frame.
    impl_->in_frame = target_size.x > 0 && target_size.y > 0;
    if (!impl_->in_frame) {
        return;
    }
    // Whatever drew last frame (the interface) may have left these changed.
    glDisable(GL_FRAMEBUFFER_SRGB);
    // The scissor test and the write masks also limit glClear, so values left over from earlier
    // drawing could leave parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, static_cast<GLsizei>(target_size.x), static_cast<GLsizei>(target_size.y));
    // The clear colour is already sRGB-encoded, which is what the target stores.
    glClearColor(clear_color.red, clear_color.green, clear_color.blue, clear_color.alpha);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Works in three passes: plan the batches that can be drawn, write their instances into the
// stream, then draw. Batches whose mesh or material is not cached are skipped without a message.
void Renderer::draw_3d(const View3d& view, const DrawList& list) {
    const std::optional<glm::mat4> clip_from_world = impl_->begin_scene(view);
    if (!clip_from_world) {
        return;
    }
    // Only batches that can be drawn take room in the instance stream.
    struct Planned {
        // These pointers refer to the list and the caches, neither of which changes during the
        // call.
        const DrawBatch* batch;
        const detail::GpuMesh* mesh;
        const detail::CachedMaterial* material;
        std::size_t first;
    };
    std::vector<Planned> planned;
    planned.reserve(list.batches().size());
    // Running count that becomes each batch's first instance: drawable batches of 3 and 5
    // instances start at 0 and 3 and end with a total of 8.
    std::size_t total = 0;
    for (const DrawBatch& batch : list.batches()) {
        if (batch.instances.empty()) {
            continue;
        }
        auto mesh = impl_->meshes.find(batch.mesh);
        auto material = impl_->materials.find(batch.material);
        if (mesh == impl_->meshes.end() || material == impl_->materials.end() ||
            mesh->second.index_count == 0) {
            continue;
        }
        planned.push_back({&batch, &mesh->second, &material->second, total});
        total += batch.instances.size();
    }
    if (!planned.empty()) {
        // Must come before the writes, because growing the buffer discards its contents.
        impl_->ensure_instance_capacity(total);
        glBindBuffer(GL_ARRAY_BUFFER, impl_->instance_buffer.get());
        // Orphan last frame's storage so the driver need not wait for it.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(impl_->instance_capacity * sizeof(InstanceTransform)),
                     nullptr, GL_STREAM_DRAW);
        // All writes come before the first draw, so none of them touches a buffer that this
        // scene's draws are already reading.
        for (const Planned& p : planned) {
            glBufferSubData(
                GL_ARRAY_BUFFER, static_cast<GLintptr>(p.first * sizeof(InstanceTransform)),
                static_cast<GLsizeiptr>(p.batch->instances.size() * sizeof(InstanceTransform)),
                p.batch->instances.data());
        }
        for (const Planned& p : planned) {
            impl_->draw_instances(*p.mesh, *p.material, impl_->instance_buffer.get(), p.first,
                                  p.batch->instances.size());
        }
    }
    // Needed even when nothing was planned, because begin_scene has already changed the GL state.
    impl_->end_scene();
}

// Leaves `target` and the statistics alone; present_frame relies on this when it reads the pixels
// after ending the frame.
void Renderer::end_frame() {
    impl_->in_frame = false;
}

void Renderer::finish() {
    // Blocks until the GL commands issued so far have completed.
    glFinish();
}

bool Renderer::frame_skipped() const {
    // Looks at the target size rather than `in_frame`, so the answer still holds after end_frame.
    return impl_->target.x == 0 || impl_->target.y == 0;
}

glm::uvec2 Renderer::target_size() const {
    return impl_->target;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

// Returns an image without pixels if the frame was skipped. Otherwise it must run before the
// window swaps, while the back buffer still holds the frame.
Screenshot Renderer::read_pixels() const {
    Screenshot shot;
    if (frame_skipped()) {
        return shot;
    }
    shot.width = impl_->target.x;
    shot.height = impl_->target.y;
    const std::size_t row_bytes = std::size_t{shot.width} * 4;
    std::vector<std::uint8_t> bottom_up(row_bytes * shot.height);
    // Rows are written without padding, matching `row_bytes`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(shot.width), static_cast<GLsizei>(shot.height), GL_RGBA,
                 GL_UNSIGNED_BYTE, bottom_up.data());
    shot.rgba.resize(bottom_up.size());
    // GL returns the bottom row first and the screenshot stores the top row first: with a height
    // of 3, rows 0, 1 and 2 are copied from rows 2, 1 and 0.
    for (std::uint32_t y = 0; y < shot.height; ++y) {
        std::copy_n(
            bottom_up.begin() + static_cast<std::ptrdiff_t>((shot.height - 1 - y) * row_bytes),
            row_bytes, shot.rgba.begin() + static_cast<std::ptrdiff_t>(y * row_bytes));
    }
    return shot;
}

}  // namespace engine
