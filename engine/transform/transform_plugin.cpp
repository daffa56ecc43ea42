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

// The parent's matrix times a local translation, as a point: the child's translation column.
// The same arithmetic, in the same order, serves the full product and the rebase below, so
// that both give the same bits.
glm::vec4 place_point(const float* p, const glm::vec3& t) {
#if defined(__SSE__)
    const __m128 v =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p), _mm_set1_ps(t.x)),
                                         _mm_mul_ps(_mm_loadu_ps(p + 4), _mm_set1_ps(t.y))),
                              _mm_mul_ps(_mm_loadu_ps(p + 8), _mm_set1_ps(t.z))),
                   _mm_loadu_ps(p + 12));
    glm::vec4 out(0.0f);
    _mm_storeu_ps(&out[0], v);
    return out;
#else
    glm::vec4 out(0.0f);
    for (int r = 0; r < 4; ++r) {
        out[r] = p[r] * t.x + p[4 + r] * t.y + p[8 + r] * t.z + p[12 + r];
    }
    return out;
#endif
}

// Transform::compute_matrix and the parent product, written out for the affine case: this runs
// for every entity of a moved subtree.
struct Placement {
    GlobalTransform operator()(const GlobalTransform* parent, const Transform& local) const {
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
        // Local columns: the scaled rotation axes.
        const float columns[3][3] = {
            {(1.0f - 2.0f * (yy + zz)) * s.x, 2.0f * (xy + wz) * s.x, 2.0f * (xz - wy) * s.x},
            {2.0f * (xy - wz) * s.y, (1.0f - 2.0f * (xx + zz)) * s.y, 2.0f * (yz + wx) * s.y},
            {2.0f * (xz + wy) * s.z, 2.0f * (yz - wx) * s.z, (1.0f - 2.0f * (xx + yy)) * s.z}};
        glm::mat4 result(1.0f);
        if (parent == nullptr) {
            for (int c = 0; c < 3; ++c) {
                result[c] = glm::vec4(columns[c][0], columns[c][1], columns[c][2], 0.0f);
            }
            result[3] = glm::vec4(local.translation, 1.0f);
            return GlobalTransform(result);
        }
        const float* p = &parent->compute_matrix()[0][0];
        float* out = &result[0][0];
#if defined(__SSE__)
        const __m128 p0 = _mm_loadu_ps(p);
        const __m128 p1 = _mm_loadu_ps(p + 4);
        const __m128 p2 = _mm_loadu_ps(p + 8);
        for (int c = 0; c < 3; ++c) {
            const __m128 v = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, _mm_set1_ps(columns[c][0])),
                                                   _mm_mul_ps(p1, _mm_set1_ps(columns[c][1]))),
                                        _mm_mul_ps(p2, _mm_set1_ps(columns[c][2])));
            _mm_storeu_ps(out + 4 * c, v);
        }
#else
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 4; ++r) {
                out[4 * c + r] =
                    p[r] * columns[c][0] + p[4 + r] * columns[c][1] + p[8 + r] * columns[c][2];
            }
        }
#endif
        result[3] = place_point(p, local.translation);
        return GlobalTransform(result);
    }

    // A parent that only moved (the same rotation and scale) moves its children the same way.
    static bool keeps_basis(const GlobalTransform& before, const GlobalTransform& after) {
        const glm::mat4& a = before.compute_matrix();
        const glm::mat4& b = after.compute_matrix();
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
    // Then a child's rotation and scale columns stay; only its translation is placed anew.
    static GlobalTransform rebase(const GlobalTransform& child, const GlobalTransform& parent,
                                  const Transform& local) {
        glm::mat4 result = child.compute_matrix();
        result[3] = place_point(&parent.compute_matrix()[0][0], local.translation);
        return GlobalTransform(result);
    }
};

void propagate_transforms(World& world, detail::SystemTicks ticks,
                          Local<detail::PropagationState> state) {
    detail::propagate_hierarchy<Transform, GlobalTransform, false>(world, ticks.window, *state,
                                                                   Placement{});
}

}  // namespace

void TransformPlugin::build(App& app) {
    app.add_systems(PostUpdate, SystemConfigs(propagate_transforms)
                                    .named("propagate_transforms")
                                    .in_set(TransformSet::Propagate));
}

}  // namespace engine
