// Visibility propagation down the hierarchy. An unchanged result leaves no change mark, so
// Changed<InheritedVisibility> means the entity appeared or disappeared.
#include "engine/visibility/visibility_plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/ecs/detail/hierarchy_propagation.hpp"
#include "engine/ecs/detail/system_ticks.hpp"
#include "engine/visibility/visibility.hpp"

namespace engine {

namespace {

void propagate_visibility(World& world, detail::SystemTicks ticks,
                          Local<detail::PropagationState> state) {
    detail::propagate_hierarchy<Visibility, InheritedVisibility, true>(
        world, ticks.window, *state, [](const InheritedVisibility* parent, const Visibility& own) {
            return parent != nullptr ? inherit_visibility(own, *parent) : inherit_visibility(own);
        });
}

}  // namespace

void VisibilityPlugin::build(App& app) {
    app.add_systems(PostUpdate, SystemConfigs(propagate_visibility)
                                    .named("propagate_visibility")
                                    .in_set(VisibilitySet::Propagate));
}

}  // namespace engine
