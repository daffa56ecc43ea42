// The interface as entities: nodes laid out every frame something changed, buttons answering the
// mouse, and the whole drawn over the scene.
//
//   text:   spawn(Text{"Score: 0", 24.0f, color})                       (a node sized by its text)
//   button: spawn(Button{}, Node{...}, BorderColor{...}) with a Text child
//   image:  spawn(ImageNode{handle}, Node{...}); it takes the image's pixel size once loaded
// Roots are nodes without a parent node; children are laid out and drawn in `Children` order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/plugin.hpp"

namespace engine {

// Where the interface's systems run, for ordering others against them.
enum class UiSystems : std::uint8_t {
    // PreUpdate: `Interaction` of every button from the cursor and the left mouse button. The
    // input plugin's update of `ButtonInput<MouseButton>` belongs before it.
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
