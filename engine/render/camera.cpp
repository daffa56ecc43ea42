// Perspective projection matrices.
#include "engine/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 PerspectiveProjection::compute_matrix(float aspect) const {
    // A zero, negative or NaN aspect becomes 1, since glm::perspective divides by it.
    return glm::perspective(fov, aspect > 0.0f ? aspect : 1.0f, near, far);
}

}  // namespace engine
