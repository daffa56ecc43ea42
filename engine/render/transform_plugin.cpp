// Transform propagation down the hierarchy.
#include "engine/render/transform_plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/render/detail/hierarchy_propagation.hpp"
#include "engine/render/detail/system_ticks.hpp"
#include "engine/render/global_transform.hpp"
#include "engine/render/transform.hpp"

namespace engine {

namespace {

// Supplies the rule for combining one entity with its parent; the walk through the hierarchy is
// left to propagate_hierarchy.
void propagate_transforms(World& world, detail::SystemTicks ticks,
                          Local<detail::PropagationState> state) {
    detail::propagate_hierarchy<Transform, GlobalTransform, false>(
        world, ticks.window, *state, [](const GlobalTransform* parent, const Transform& local) {
            // A null parent means the local matrix is already the world matrix. Otherwise the
            // parent's matrix goes on the left, so the local transform applies first: a child at x
            // = 2 under a parent merely shifted by 10 lands at 12.
            const glm::mat4 own = local.compute_matrix();
            return GlobalTransform(parent != nullptr ? parent->compute_matrix() * own : own);
        });
}

}  // namespace

void TransformPlugin::build(App& app) {
    app.add_systems(PostUpdate, SystemConfigs(propagate_transforms)
                                    .named("propagate_transforms")
                                    .in_set(TransformSet::Propagate));
}

}  // namespace engine
