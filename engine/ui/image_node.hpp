// An interface node that shows an image, tinted; the tint's alpha fades it.
#pragma once

#include <cstdint>

#include "engine/render/color.hpp"

namespace engine {

// Which image the interface renderer draws; a stand-in key until nodes hold asset handles.
using UiImageId = std::uint64_t;

struct ImageNode {
    UiImageId image_id = 0;
    Color color = Color::white();  // multiplies the image; alpha 0 hides it

    friend bool operator==(const ImageNode&, const ImageNode&) = default;
};

}  // namespace engine
