// GLSL of the interface pass: one instanced quad per primitive; rounded boxes are shaded from a
// signed distance, glyphs from atlas coverage, images from their texture.
#pragma once

namespace engine::detail {

// Expands each instance into a quad in the vertex stage and colours it by mode in the fragment
// stage. The low two bits of `gl_VertexID` pick the corner, so vertices 0 to 3 give (0,0), (1,0),
// (0,1) and (1,1) without a corner buffer. Positions have y down, hence the negated `ndc.y`.
// `v_local` is measured from the box centre, as `rounded_box` expects. Given premultiplied
// instance colours, all three modes output premultiplied colour; image texels are multiplied by
// their own alpha first.
inline constexpr const char* kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec4 i_rect;          // x, y, width, height (logical px)
layout(location = 1) in vec4 i_uv;            // u0, v0, u1, v1
layout(location = 2) in vec4 i_color;         // premultiplied
layout(location = 3) in vec4 i_border_color;  // premultiplied
layout(location = 4) in vec4 i_border;        // left, top, right, bottom
layout(location = 5) in vec4 i_radii;         // top-left, top-right, bottom-right, bottom-left
layout(location = 6) in float i_mode;         // 0 box, 1 glyph, 2 image

uniform vec2 u_logical_size;

out vec2 v_local;
out vec2 v_uv;
flat out vec2 v_half;
flat out vec4 v_color;
flat out vec4 v_border_color;
flat out vec4 v_border;
flat out vec4 v_radii;
flat out int v_mode;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    // Boxes get a pixel of margin so their anti-aliased edge is not clipped by the quad.
    float pad = i_mode < 0.5 ? 1.0 : 0.0;
    vec2 half_size = i_rect.zw * 0.5;
    vec2 local = (corner * 2.0 - 1.0) * (half_size + pad);
    vec2 position = i_rect.xy + half_size + local;
    vec2 ndc = position / u_logical_size * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_local = local;
    v_uv = mix(i_uv.xy, i_uv.zw, corner);
    v_half = half_size;
    v_color = i_color;
    v_border_color = i_border_color;
    v_border = i_border;
    v_radii = i_radii;
    v_mode = int(i_mode + 0.5);
}
)";

// Coverage is 0.5 on the edge and fades across one framebuffer pixel: with `u_pixel` 0.5, a
// distance of 0.25 gives 0 and -0.25 gives 1. The inner box is re-centred because opposite borders
// may differ. Its radii shrink by the wider adjacent border, so radius 10 beside borders 4 and 2
// becomes 6, and stop at zero. Limiting `inner` to `outer` keeps the border's share, `outer -
// inner`, from going negative.
inline constexpr const char* kUiFragmentShader = R"(#version 330 core
in vec2 v_local;
in vec2 v_uv;
flat in vec2 v_half;
flat in vec4 v_color;
flat in vec4 v_border_color;
flat in vec4 v_border;
flat in vec4 v_radii;
flat in int v_mode;

uniform sampler2D u_texture;
uniform float u_pixel;  // logical size of one framebuffer pixel

out vec4 frag_color;

// Signed distance to a box centred on the origin (y down) with one radius per corner.
float rounded_box(vec2 p, vec2 half_size, vec4 radii) {
    float r = p.x < 0.0 ? (p.y < 0.0 ? radii.x : radii.w) : (p.y < 0.0 ? radii.y : radii.z);
    vec2 q = abs(p) - half_size + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

float coverage(float distance) { return clamp(0.5 - distance / u_pixel, 0.0, 1.0); }

void main() {
    if (v_mode == 1) {
        frag_color = v_color * texture(u_texture, v_uv).r;
        return;
    }
    if (v_mode == 2) {
        vec4 texel = texture(u_texture, v_uv);
        frag_color = vec4(texel.rgb * texel.a, texel.a) * v_color;
        return;
    }
    float outer = coverage(rounded_box(v_local, v_half, v_radii));
    vec2 inner_min = -v_half + v_border.xy;
    vec2 inner_max = v_half - v_border.zw;
    vec2 inner_half = max((inner_max - inner_min) * 0.5, vec2(0.0));
    vec4 inner_radii = max(v_radii - vec4(max(v_border.x, v_border.y), max(v_border.z, v_border.y),
                                          max(v_border.z, v_border.w), max(v_border.x, v_border.w)),
                           vec4(0.0));
    float inner = min(outer, coverage(rounded_box(v_local - (inner_min + inner_max) * 0.5,
                                                  inner_half, inner_radii)));
    frag_color = v_color * inner + v_border_color * (outer - inner);
}
)";

}  // namespace engine::detail
