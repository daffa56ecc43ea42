// Which culling the renderer applies. Both kinds only leave out what cannot show, so switching
// them off changes the cost of a frame, not its picture once the view has settled.
#pragma once

namespace engine {

struct Culling {
    // Subtrees and batches whose bounds lie outside the camera's frustum are not drawn.
    bool frustum = true;
    // Subtrees whose bounds were wholly hidden behind nearer ones last frame are not drawn; one
    // uncovered is drawn again from the next frame on.
    bool occlusion = true;

    static constexpr Culling none() { return {false, false}; }
};

}  // namespace engine
