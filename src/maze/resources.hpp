// Sizes shared by every floor.
#pragma once

namespace spirewalk::maze::resources {

struct GlobalMazeConfig {
    float hex_size = 6.0f;      // tile circumradius; base of the wall and player sizes
    float second_value = 1.0f;  // carried with the others; nothing reads it
    float height = 20.0f;       // tile prism height
};

}  // namespace spirewalk::maze::resources
