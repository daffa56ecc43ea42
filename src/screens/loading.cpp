// The loading screen: a label until every asset collection has loaded.
#include "src/screens/loading.hpp"

#include "engine/ui/node.hpp"

#include "src/asset_tracking.hpp"
#include "src/hint/assets.hpp"
#include "src/player/assets.hpp"
#include "src/theme/assets.hpp"
#include "src/theme/widgets.hpp"

namespace spirewalk::screens::loading {

void spawn_loading_screen(engine::Commands commands) {
    theme::widgets::ui_root(commands)
        .insert(engine::StateScoped<Screen>{Screen::Loading})
        .with_children([](engine::ChildBuilder& children) {
            // The label sizes itself to its text here instead of the widget's fixed width.
            engine::Node node;
            node.justify_content = engine::JustifyContent::Center;
            theme::widgets::label(children, "Loading...").insert(node);
        });
}

void continue_to_title_screen(engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Title);
}

void plugin(engine::App& app) {
    app.add_systems(engine::OnEnter(Screen::Loading),
                    engine::SystemConfigs(spawn_loading_screen)
                        .named("spirewalk::screens::loading::spawn_loading_screen"));
    // The collections are only looked at while the loading screen is shown.
    app.add_systems(
        engine::Update,
        engine::SystemConfigs(continue_to_title_screen)
            .run_if(engine::in_state(Screen::Loading) &&
                    engine::Condition(
                        asset_tracking::all_assets_loaded<player::assets::PlayerAssets,
                                                          theme::assets::InteractionAssets,
                                                          hint::assets::HintAssets>))
            .named("spirewalk::screens::loading::continue_to_title_screen"));
}

}  // namespace spirewalk::screens::loading
