// Spawns the two hint images, hidden, and the inactivity timer of a run.
#pragma once

#include "engine/assets/handle.hpp"
#include "engine/assets/image.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ui/image_node.hpp"

#include "src/hint/assets.hpp"

namespace spirewalk::hint::systems::spawn {

// An untinted interface image showing `image`.
engine::ImageNode hint_image_node(const engine::Handle<engine::Image>& image);

void spawn_hints(engine::Commands commands, engine::Res<assets::HintAssets> hint_assets);

}  // namespace spirewalk::hint::systems::spawn
