// Registration of the interface systems, one source file each.
#pragma once

namespace engine {
class App;
}

namespace engine::detail {

void add_ui_focus_system(App& app);
void add_ui_layout_system(App& app);
void add_ui_draw_system(App& app);

}  // namespace engine::detail
