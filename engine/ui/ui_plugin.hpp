// The interface as entities: nodes laid out in PostUpdate whenever something changed, buttons
// answering the mouse in PreUpdate, and the whole drawn over the scene in RenderSet::Ui.
//
// What game code spawns (each `Node`, `Text`, `ImageNode` or `Button` brings the components it
// needs with their defaults: ComputedNode, BackgroundColor, BorderColor, BorderRadius,
// Visibility, InheritedVisibility; Interaction for a button):
//   a text:   spawn(Text{"Score: 0", 24.0f, ink}), optionally with a Node to size or place it
//   a button: spawn(Button{}, Node{...}, BackgroundColor{...}, BorderColor{...},
//                   BorderRadius::all(px(8.0f))) with a child spawn(Text{"Play", 40.0f, ink})
//   an image: spawn(ImageNode{handle, tint}, Node{...}); the node takes the image's pixel size
//             once it has loaded (a given width or height keeps its aspect) and shows nothing
//             before
// Roots are nodes without a parent node, drawn in the order they were spawned; children are laid
// out and drawn in `Children` order, each over the ones before it and over its parent.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/plugin.hpp"

namespace engine {

// Where the interface's systems run, for ordering others against them.
enum class UiSystems : std::uint8_t {
    // PreUpdate: `Interaction` of every button from `WindowInfo::cursor_position` and the left
    // button of `ButtonInput<MouseButton>`, against the boxes of the last layout. The input
    // plugin's update of the mouse buttons belongs before it (`.before(UiSystems::Focus)`);
    // unordered, it runs first only when its plugin was added first.
    Focus,
    // PostUpdate: `ComputedNode` and `InheritedVisibility` of every node.
    Layout,
    // Render, inside RenderSet::Ui: the interface over the scene.
    Draw,
};

// Adds the `UiFonts` resource (the embedded default font), the interface systems and their sets.
class UiPlugin final : public Plugin {
  public:
    void build(App& app) override;
    std::string name() const override { return "engine::UiPlugin"; }
};

}  // namespace engine
