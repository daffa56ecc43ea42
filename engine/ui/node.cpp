// Corner radii resolved against a node's size.
#include "engine/ui/node.hpp"

#include <algorithm>

namespace engine {

CornerRadii resolve_radii(const BorderRadius& radius, glm::vec2 size) {
    const float smaller = std::min(size.x, size.y);
    const auto one = [&](Val v) {
        float r = 0.0f;
        if (v.kind == Val::Kind::Px) {
            r = v.value;
        } else if (v.kind == Val::Kind::Percent) {
            r = v.value * 0.01f * smaller;
        }
        // A corner can take at most half the smaller side, so opposite corners never meet.
        return std::clamp(r, 0.0f, smaller * 0.5f);
    };
    return {one(radius.top_left), one(radius.top_right), one(radius.bottom_right),
            one(radius.bottom_left)};
}

}  // namespace engine
