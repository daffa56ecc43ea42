// Spawns the hint images and the inactivity timer, and the set-up command that runs it.
#include "src/hint/systems/spawn.hpp"

#include <cstdint>

#include "engine/app/app.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/node.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/hint/commands.hpp"
#include "src/hint/components.hpp"
#include "src/screens/gameplay.hpp"

namespace spirewalk::hint {

namespace systems::spawn {

namespace {

// Pinned to the bottom-right corner, `bottom` pixels up; the image gives the size.
engine::Node corner_node(float bottom) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    node.right = engine::px(20.0f);
    node.bottom = engine::px(bottom);
    return node;
}

}  // namespace

engine::ImageNode hint_image_node(const engine::Handle<engine::Image>& image) {
    return engine::ImageNode{image, engine::Color::white()};
}

void spawn_hints(engine::Commands commands, engine::Res<assets::HintAssets> hint_assets) {
    using components::Hint;
    using screens::gameplay::GameplayElement;
    commands.spawn(engine::Name("Movement hint"), Hint::MovementHint, engine::Visibility::Hidden,
                   hint_image_node(hint_assets->arrows), corner_node(20.0f), GameplayElement{});
    commands.spawn(engine::Name("Interaction hint"), Hint::InteractionHint,
                   engine::Visibility::Hidden, hint_image_node(hint_assets->interaction),
                   corner_node(168.0f), GameplayElement{});
    commands.spawn(components::IdleTimer{}, GameplayElement{});
}

}  // namespace systems::spawn

void spawn_hint_command(engine::World& world) {
    engine::run_system_once(world, systems::spawn::spawn_hints,
                            "spirewalk::hint::systems::spawn::spawn_hints");
}

}  // namespace spirewalk::hint
