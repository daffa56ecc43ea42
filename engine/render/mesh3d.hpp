// The components that put a mesh into the 3D scene: which mesh, and with which material.
#pragma once

#include "engine/assets/handle.hpp"
#include "engine/ecs/required.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/transform/transform.hpp"
#include "engine/visibility/visibility.hpp"

namespace engine {

// Drawn with its MeshMaterial3d at its GlobalTransform while its InheritedVisibility is
// visible. A handle whose mesh is not (or no longer) in `Assets<Mesh>` draws nothing.
struct Mesh3d {
    using required = Require<Transform, Visibility>;

    Handle<Mesh> mesh;
};

struct MeshMaterial3d {
    Handle<StandardMaterial> material;
};

}  // namespace engine
