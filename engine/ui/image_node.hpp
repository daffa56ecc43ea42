// An interface node that shows an image asset, tinted; the tint's alpha fades it. The node takes
// the image's pixel size unless its style says otherwise, and shows nothing until the image has
// loaded.
#pragma once

#include <cstdint>

#include "engine/assets/handle.hpp"
#include "engine/assets/image.hpp"
#include "engine/ecs/required.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/node.hpp"

namespace engine {

// Which texture the interface renderer draws.
using UiImageId = std::uint64_t;

struct ImageNode {
    using required = Require<Node>;

    Handle<Image> image;
    Color color = Color::white();  // multiplies the image; alpha 0 hides it

    friend bool operator==(const ImageNode&, const ImageNode&) = default;
};

// The renderer's texture key of an image asset: one per asset id, never reused for another.
constexpr UiImageId ui_image_id(AssetId<Image> id) {
    return (UiImageId{id.generation} << 32) | id.index;
}

}  // namespace engine
