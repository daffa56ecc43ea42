// GLSL of the scene pass: instanced meshes, ambient plus emissive light, sRGB encoding.
#pragma once

namespace engine::detail {

inline constexpr const char* scene_vertex_shader = R"glsl(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_row0;
layout(location = 4) in vec4 a_row1;
layout(location = 5) in vec4 a_row2;

uniform mat4 u_clip_from_world;

void main() {
    vec4 local = vec4(a_position, 1.0);
    vec3 world = vec3(dot(a_row0, local), dot(a_row1, local), dot(a_row2, local));
    gl_Position = u_clip_from_world * vec4(world, 1.0);
}
)glsl";

// With no lights in the scene a surface shows the ambient share of its base colour plus its
// emission; values above 1 saturate (emission of 10 reads as pure white), then the result is
// encoded for the sRGB display.
inline constexpr const char* scene_fragment_shader = R"glsl(#version 330 core
uniform vec3 u_base_color;
uniform vec3 u_emissive;
uniform float u_ambient;
uniform bool u_unlit;

out vec4 o_color;

vec3 encode_srgb(vec3 linear) {
    vec3 c = clamp(linear, 0.0, 1.0);
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), c));
}

void main() {
    vec3 light = u_unlit ? u_base_color : u_base_color * u_ambient + u_emissive;
    o_color = vec4(encode_srgb(light), 1.0);
}
)glsl";

// Bounding boxes drawn for occlusion queries: depth-tested only, no colour.
inline constexpr const char* bounds_vertex_shader = R"glsl(#version 330 core
layout(location = 0) in vec3 a_position;

uniform mat4 u_clip_from_local;

void main() {
    gl_Position = u_clip_from_local * vec4(a_position, 1.0);
}
)glsl";

inline constexpr const char* bounds_fragment_shader = R"glsl(#version 330 core
out vec4 o_color;

void main() {
    o_color = vec4(0.0);
}
)glsl";

}  // namespace engine::detail
