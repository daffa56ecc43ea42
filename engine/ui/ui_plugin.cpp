// The interface plugin: its resources and where its systems run.
#include "engine/ui/ui_plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse_button.hpp"
#include "engine/ui/detail/ui_systems.hpp"
#include "engine/ui/detail/ui_tree.hpp"
#include "engine/ui/ui_fonts.hpp"

namespace engine {

void UiPlugin::build(App& app) {
    World& world = app.world();
    if (!world.contains_resource<UiFonts>()) {
        app.insert_resource(UiFonts(Font::load_default()));
    }
    app.init_resource<detail::UiTree>();
    // The input plugin owns and updates it; present here so that the interface works (with
    // nothing pressed) in apps without one.
    app.init_resource<ButtonInput<MouseButton>>();
    detail::add_ui_focus_system(app);
    detail::add_ui_layout_system(app);
    detail::add_ui_draw_system(app);
}

}  // namespace engine
