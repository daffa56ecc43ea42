// The title screen: the title header with its Play and Quit buttons.
#include "src/screens/title.hpp"

#include "engine/ui/node.hpp"

#include "src/theme/widgets.hpp"

namespace spirewalk::screens::title {

void spawn_title_screen(engine::Commands commands) {
    theme::widgets::ui_root(commands)
        .insert(engine::StateScoped<Screen>{Screen::Title})
        .with_children([](engine::ChildBuilder& children) {
            // Lifted by a relative offset, so the buttons keep their places in the column.
            engine::Node lifted;
            lifted.bottom = engine::px(70.0f);
            children.spawn(lifted).with_children(
                [](engine::ChildBuilder& line) { theme::widgets::header(line, "Spirewalk"); });
            theme::widgets::button(children, "Play").observe(enter_gameplay_screen);
            theme::widgets::button(children, "Quit").observe(exit_app);
        });
}

void enter_gameplay_screen(engine::Trigger<theme::events::OnPress> /*trigger*/,
                           engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Gameplay);
}

void exit_app(engine::Trigger<theme::events::OnPress> /*trigger*/,
              engine::EventWriter<engine::AppExit> exit) {
    exit.send(engine::AppExit::success());
}

void plugin(engine::App& app) {
    app.add_systems(engine::OnEnter(Screen::Title),
                    engine::SystemConfigs(spawn_title_screen)
                        .named("spirewalk::screens::title::spawn_title_screen"));
}

}  // namespace spirewalk::screens::title
