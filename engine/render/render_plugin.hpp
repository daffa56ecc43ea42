// Drawing the 3D scene: every visible entity with a Mesh3d and a MeshMaterial3d, seen from the
// single active Camera3d, in the `Render` schedule's steps (see RenderSet). Without a
// RenderContext (no window plugin) nothing is drawn and the steps cost nothing.
#pragma once

#include "engine/app/plugin.hpp"

namespace engine {

// Resources `Assets<Mesh>`, `Assets<StandardMaterial>`, `ClearColor`, `Culling` (both kinds on)
// and `RetainedInstances` (the scene as the renderer keeps it); events `ScreenshotRequest` and
// `ScreenshotCaptured`; adds the VisibilityPlugin unless present.
class RenderPlugin : public Plugin {
  public:
    void build(App& app) override;
};

}  // namespace engine
