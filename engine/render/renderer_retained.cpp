// Drawing retained instances: dirty ranges uploaded to each batch's own buffer, subtrees
// nearest first, frustum culling on their bounds and occlusion queries whose answers are read
// one frame later, so that the CPU never waits for the GPU.
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/detail/renderer_state.hpp"
#include "engine/visibility/frustum.hpp"

namespace engine {

namespace {

constexpr std::size_t kRowBytes = sizeof(InstanceTransform);
constexpr std::size_t kMinimumCapacity = 16;

float distance_to(const Aabb& box, const glm::vec3& point) {
    const glm::vec3 nearest = glm::clamp(point, box.min, box.max);
    return glm::length(nearest - point);
}

// Whether the eye is so close to the box that its faces could be clipped by the near plane:
// a query would then answer nothing although the subtree is in plain view.
bool eye_near(const Aabb& box, const glm::vec3& eye, float near) {
    return distance_to(box, eye) <= 2.0f * near;
}

// Brings the batch's GPU copy up to date: the dirty slots, or everything when it must grow.
void upload(detail::GpuBatch& gpu, InstanceBatch& batch, RenderStats& stats) {
    const std::size_t count = batch.instances.size();
    if (count > gpu.capacity || !gpu.buffer) {
        gpu.capacity = std::max({count, gpu.capacity * 2, kMinimumCapacity});
        if (!gpu.buffer) {
            gpu.buffer = detail::make_buffer();
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.capacity * kRowBytes), nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * kRowBytes),
                        batch.instances.data());
        stats.uploaded_bytes += count * kRowBytes;
    } else if (batch.is_dirty()) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer.get());
        batch.for_each_dirty_range([&](std::size_t begin, std::size_t end) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin * kRowBytes),
                            static_cast<GLsizeiptr>((end - begin) * kRowBytes),
                            batch.instances.data() + begin);
            stats.uploaded_bytes += (end - begin) * kRowBytes;
        });
    }
    batch.clear_dirty();
}

}  // namespace

void Renderer::draw_3d(const View3d& view, RetainedInstances& scene, const Culling& culling) {
    Impl& impl = *impl_;
    for (const std::uint64_t id : scene.take_released_batches()) {
        impl.batches.erase(id);
    }
    for (const std::uint64_t id : scene.take_released_groups()) {
        impl.groups.erase(id);
    }
    const std::optional<glm::mat4> clip_from_world = impl.begin_scene(view);
    if (clip_from_world) {
        const Frustum frustum = Frustum::from_clip_from_world(*clip_from_world);
        const glm::vec3 eye = view.camera.translation();
        struct Planned {
            const InstanceGroup* group;
            float distance;
        };
        std::vector<Planned> planned;
        planned.reserve(scene.groups().size());
        for (const InstanceGroup& group : scene.groups()) {
            if (group.id == 0) {
                continue;
            }
            if (culling.frustum && !frustum.intersects(group.bounds)) {
                impl.stats.groups_outside += 1;
                // Whatever hid it last frame says nothing about where it enters the view.
                if (auto it = impl.groups.find(group.id); it != impl.groups.end()) {
                    it->second.occluded = false;
                }
                continue;
            }
            planned.push_back(
                {&group, group.bounds.is_empty() ? 0.0f : distance_to(group.bounds, eye)});
        }
        // Nearest first: the near subtrees are in the depth buffer when the far ones ask
        // whether they show. Ties keep the scene's order, so the picture does not depend on
        // the culling.
        std::stable_sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
            return a.distance < b.distance;
        });

        for (const Planned& p : planned) {
            const InstanceGroup& group = *p.group;
            bool draw = true;
            if (culling.occlusion && !group.bounds.is_empty()) {
                detail::GpuGroup& gpu = impl.groups[group.id];
                if (gpu.pending) {
                    GLuint available = GL_FALSE;
                    glGetQueryObjectuiv(gpu.query.get(), GL_QUERY_RESULT_AVAILABLE, &available);
                    if (available == GL_TRUE) {
                        GLuint samples = 0;
                        glGetQueryObjectuiv(gpu.query.get(), GL_QUERY_RESULT, &samples);
                        gpu.occluded = samples == 0;
                        gpu.pending = false;
                    } else {
                        gpu.occluded = false;  // no answer yet: draw rather than guess
                    }
                }
                if (eye_near(group.bounds, eye, view.projection.near)) {
                    gpu.occluded = false;
                } else if (!gpu.pending) {
                    if (!gpu.query) {
                        gpu.query = detail::make_query();
                    }
                    const glm::mat4 clip_from_local =
                        glm::scale(glm::translate(*clip_from_world, group.bounds.centre()),
                                   glm::max(group.bounds.half_extent(), glm::vec3(1e-4f)));
                    glUseProgram(impl.bounds_program.get());
                    glUniformMatrix4fv(impl.clip_from_local_uniform, 1, GL_FALSE,
                                       &clip_from_local[0][0]);
                    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    glDepthMask(GL_FALSE);
                    glDisable(GL_CULL_FACE);
                    glBindVertexArray(impl.cube_vertex_array.get());
                    glBeginQuery(GL_ANY_SAMPLES_PASSED, gpu.query.get());
                    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr);
                    glEndQuery(GL_ANY_SAMPLES_PASSED);
                    gpu.pending = true;
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    glDepthMask(GL_TRUE);
                    glUseProgram(impl.program.get());
                }
                draw = !gpu.occluded;
                if (!draw) {
                    impl.stats.groups_occluded += 1;
                }
            }
            if (!draw) {
                continue;
            }
            for (const std::uint32_t index : group.batches) {
                InstanceBatch& batch = scene.batches()[index];
                if (batch.instances.empty() ||
                    (culling.frustum && !frustum.intersects(batch.bounds))) {
                    continue;
                }
                auto mesh = impl.meshes.find(batch.mesh);
                auto material = impl.materials.find(batch.material);
                if (mesh == impl.meshes.end() || material == impl.materials.end() ||
                    mesh->second.index_count == 0) {
                    continue;
                }
                detail::GpuBatch& gpu = impl.batches[batch.id];
                upload(gpu, batch, impl.stats);
                impl.draw_instances(mesh->second, material->second, gpu.buffer.get(), 0,
                                    batch.instances.size());
            }
        }
        impl.end_scene();
    }
    for (const auto& [id, gpu] : impl.batches) {
        impl.stats.instance_buffer_bytes += gpu.capacity * kRowBytes;
    }
}

}  // namespace engine
