// Transform propagation down the hierarchy.
#include "engine/transform/transform_plugin.hpp"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/app/app.hpp"
#include "engine/ecs/detail/hierarchy_propagation.hpp"
#include "engine/ecs/detail/system_ticks.hpp"
#include "engine/transform/global_transform.hpp"
#include "engine/transform/transform.hpp"

namespace engine {

namespace {

// Transform::compute_matrix and the parent product, written out for the affine case: this runs
// for every entity of a moved subtree.
GlobalTransform place(const GlobalTransform* parent, const Transform& local) {
    const glm::quat& q = local.rotation;
    const glm::vec3& s = local.scale;
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float xy = q.x * q.y;
    const float xz = q.x * q.z;
    const float yz = q.y * q.z;
    const float wx = q.w * q.x;
    const float wy = q.w * q.y;
    const float wz = q.w * q.z;
    // Local columns: the scaled rotation axes, then the translation.
    const float columns[4][3] = {
        {(1.0f - 2.0f * (yy + zz)) * s.x, 2.0f * (xy + wz) * s.x, 2.0f * (xz - wy) * s.x},
        {2.0f * (xy - wz) * s.y, (1.0f - 2.0f * (xx + zz)) * s.y, 2.0f * (yz + wx) * s.y},
        {2.0f * (xz + wy) * s.z, 2.0f * (yz - wx) * s.z, (1.0f - 2.0f * (xx + yy)) * s.z},
        {local.translation.x, local.translation.y, local.translation.z}};
    glm::mat4 result(1.0f);
    if (parent == nullptr) {
        for (int c = 0; c < 4; ++c) {
            result[c] =
                glm::vec4(columns[c][0], columns[c][1], columns[c][2], c == 3 ? 1.0f : 0.0f);
        }
        return GlobalTransform(result);
    }
    const float* p = &parent->compute_matrix()[0][0];
    float* out = &result[0][0];
#if defined(__SSE__)
    const __m128 p0 = _mm_loadu_ps(p);
    const __m128 p1 = _mm_loadu_ps(p + 4);
    const __m128 p2 = _mm_loadu_ps(p + 8);
    for (int c = 0; c < 4; ++c) {
        __m128 v = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, _mm_set1_ps(columns[c][0])),
                                         _mm_mul_ps(p1, _mm_set1_ps(columns[c][1]))),
                              _mm_mul_ps(p2, _mm_set1_ps(columns[c][2])));
        if (c == 3) {
            v = _mm_add_ps(v, _mm_loadu_ps(p + 12));
        }
        _mm_storeu_ps(out + 4 * c, v);
    }
#else
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            out[4 * c + r] = p[r] * columns[c][0] + p[4 + r] * columns[c][1] +
                             p[8 + r] * columns[c][2] + (c == 3 ? p[12 + r] : 0.0f);
        }
    }
#endif
    return GlobalTransform(result);
}

void propagate_transforms(World& world, detail::SystemTicks ticks,
                          Local<detail::PropagationState> state) {
    detail::propagate_hierarchy<Transform, GlobalTransform, false>(world, ticks.window, *state,
                                                                   place);
}

}  // namespace

void TransformPlugin::build(App& app) {
    app.add_systems(PostUpdate, SystemConfigs(propagate_transforms)
                                    .named("propagate_transforms")
                                    .in_set(TransformSet::Propagate));
}

}  // namespace engine
