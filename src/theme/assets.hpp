// The interface's asset collection: the button sounds.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ecs/world.hpp"
#include "engine/reflect/type_path.hpp"

namespace spirewalk::theme::assets {

struct InteractionAssets {
    // Played when a button becomes hovered.
    engine::Handle<engine::AudioSource> hover;
    // Played when a button becomes pressed.
    engine::Handle<engine::AudioSource> press;

    // The files the collection waits for before it counts as loaded.
    std::vector<engine::UntypedHandle> dependencies() const { return {hover, press}; }
};

// Starts loading both sounds through the world's asset server and returns at once.
InteractionAssets load_interaction_assets(engine::World& world);

}  // namespace spirewalk::theme::assets

template <>
struct engine::TypePath<spirewalk::theme::assets::InteractionAssets> {
    static constexpr std::string_view short_name = "InteractionAssets";
    static constexpr std::string_view module_path = "spirewalk::theme::assets";
};
