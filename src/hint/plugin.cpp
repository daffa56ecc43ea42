// The hint plugin.
#include "src/hint/plugin.hpp"

#include "engine/reflect/app_registry.hpp"

#include "src/hint/components.hpp"
#include "src/hint/systems/plugin.hpp"

namespace spirewalk::hint {

// Makes the hint module part of an app, registering the idle timer's type before its systems.
void plugin(engine::App& app) {
    engine::register_type<components::IdleTimer>(app);
    app.add_plugins(systems::plugin);
}

}  // namespace spirewalk::hint
