// OpenGL interface pass. Index: GL object owners, shader building, texture uploads, the frame
// (instances built from the draw list, batched by texture).
#include "engine/ui/ui_renderer.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/detail/gl_objects.hpp"
#include "engine/ui/detail/ui_shader_source.hpp"

namespace engine {
namespace {

using detail::GlBuffer;
using detail::GlProgram;
using detail::GlTexture;
using detail::GlVertexArray;

// ---- Instances ---------------------------------------------------------------------------

struct Instance {
    // Six groups of four floats, then one single float: 25 floats or 100 bytes without padding.
    // bind_attributes computes its offsets from this order, so a field added, moved or resized
    // here must be matched there and in the constructor's attribute loop. `rect` holds position
    // then size, while `uv` holds two corners.
    float rect[4];
    float uv[4];
    float color[4];
    float border_color[4];
    float border[4];
    float radii[4];
    float mode;
};

struct ImageTexture {
    GlTexture texture;
    glm::ivec2 size{0};
};

// Used for the glyph atlas, which has a single level. GL's default minification filter expects
// mipmaps and would leave such a texture incomplete, so the filter must be set explicitly.
void set_linear_clamp(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLint gl_filter(FilterMode mode) {
    return mode == FilterMode::Nearest ? GL_NEAREST : GL_LINEAR;
}

GLint gl_wrap(AddressMode mode) {
    switch (mode) {
        case AddressMode::Repeat:
            return GL_REPEAT;
        case AddressMode::MirrorRepeat:
            return GL_MIRRORED_REPEAT;
        case AddressMode::ClampToBorder:
            return GL_CLAMP_TO_BORDER;
        // Leaves the switch for the return below, which also catches a value outside the
        // enumeration.
        case AddressMode::ClampToEdge:
            break;
    }
    return GL_CLAMP_TO_EDGE;
}

// An interface image has one level and no mip chain, so the mipmap filter has nothing to
// choose between and only the minification filter applies.
void set_sampler(GLenum target, const ImageSampler& sampler) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, gl_filter(sampler.min_filter));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, gl_filter(sampler.mag_filter));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, gl_wrap(sampler.address_mode_u));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, gl_wrap(sampler.address_mode_v));
    glTexParameteri(target, GL_TEXTURE_WRAP_R, gl_wrap(sampler.address_mode_w));
    glTexParameterf(target, GL_TEXTURE_MIN_LOD, sampler.lod_min_clamp);
    glTexParameterf(target, GL_TEXTURE_MAX_LOD, sampler.lod_max_clamp);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    // Set also when 1, so that an image uploaded again with a new sampler drops an old clamp.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        float(std::max<std::uint16_t>(sampler.anisotropy_clamp, 1)));
    }
}

}  // namespace

struct UiRenderer::Impl {
    UiRendererOptions options;
    GlProgram program;
    GlVertexArray vertex_array;
    GlBuffer instance_buffer;
    // Counted in instances, not bytes. It stays 0 until the first frame that draws something
    // allocates the buffer.
    std::size_t instance_capacity = 0;
    GlTexture atlas;
    // Generation of the pixels now in `atlas`; it changes together with `atlas_size`, so glyph
    // coordinates are divided by the size of the texture really uploaded.
    std::uint64_t atlas_generation = 0;
    glm::ivec2 atlas_size{0};
    std::unordered_map<UiImageId, ImageTexture> images;
    GLint logical_size_location = -1;
    GLint pixel_location = -1;
    // Rebuilt by every render, but kept as a member so that its memory is reused from frame to
    // frame.
    std::vector<Instance> instances;

    // Each owner lets go of its GL name, so that its own destructor, run when `impl_` is
    // destroyed, has nothing left to delete. A GL owner added to Impl has to be released here too.
    void abandon() {
        program.release();
        vertex_array.release();
        instance_buffer.release();
        atlas.release();
        for (auto& [id, image] : images) {
            image.texture.release();
        }
    }

    // Premultiplied, in the colour space the framebuffer expects.
    void put_color(float out[4], Color c) const {
        // Conversion comes before the multiplication by alpha, because the sRGB curve applies to
        // the straight colour. An sRGB red of 0.5 at alpha 0.5 becomes about 0.214 linear and is
        // stored as about 0.107; without conversion it is stored as 0.25.
        if (options.encoding == UiFramebufferEncoding::LinearWithSrgbConversion) {
            const LinearRgba l = c.to_linear();
            c = {l.red, l.green, l.blue, l.alpha};
        }
        out[0] = c.red * c.alpha;
        out[1] = c.green * c.alpha;
        out[2] = c.blue * c.alpha;
        out[3] = c.alpha;
    }

    void upload_atlas(const GlyphAtlasView& view) {
        // An empty view leaves the previous texture, generation and size in place, so the three
        // still agree.
        if (view.generation == atlas_generation || view.size.x <= 0 || view.size.y <= 0) {
            return;
        }
        glBindTexture(GL_TEXTURE_2D, atlas.get());
        // Atlas rows are one byte per texel and tightly packed. With GL's default alignment of 4,
        // a row 5 texels wide would be read as 8 bytes and each following row would be skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, view.size.x, view.size.y, 0, GL_RED, GL_UNSIGNED_BYTE,
                     view.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        atlas_generation = view.generation;
        atlas_size = view.size;
    }

    // Returns 0 both for a box, which samples nothing, and for an image not uploaded; render tells
    // them apart by the primitive's kind.
    GLuint texture_of(const UiPrimitive& p) const {
        switch (p.kind) {
            case UiPrimitive::Kind::Glyph:
                return atlas.get();
            case UiPrimitive::Kind::Image: {
                auto it = images.find(p.image);
                return it == images.end() ? 0 : it->second.texture.get();
            }
            case UiPrimitive::Kind::Rect:
                break;
        }
        return 0;
    }

    Instance make_instance(const UiPrimitive& p) const {
        Instance in{};
        in.rect[0] = p.position.x;
        in.rect[1] = p.position.y;
        in.rect[2] = p.size.x;
        in.rect[3] = p.size.y;
        glm::vec2 uv_min = p.uv_min;
        glm::vec2 uv_max = p.uv_max;
        // Glyph coordinates arrive in atlas texels and are normalised here: texel 128 in an atlas
        // 512 wide becomes 0.25. Image coordinates pass through unchanged. The size check avoids
        // dividing by zero before the first atlas upload.
        if (p.kind == UiPrimitive::Kind::Glyph && atlas_size.x > 0) {
            uv_min /= glm::vec2(atlas_size);
            uv_max /= glm::vec2(atlas_size);
        }
        in.uv[0] = uv_min.x;
        in.uv[1] = uv_min.y;
        in.uv[2] = uv_max.x;
        in.uv[3] = uv_max.y;
        put_color(in.color, p.color);
        put_color(in.border_color, p.border_color);
        in.border[0] = p.border.left;
        in.border[1] = p.border.top;
        in.border[2] = p.border.right;
        in.border[3] = p.border.bottom;
        in.radii[0] = p.radii.top_left;
        in.radii[1] = p.radii.top_right;
        in.radii[2] = p.radii.bottom_right;
        in.radii[3] = p.radii.bottom_left;
        // The enumerator's number is what the shader receives, so reordering Kind changes its
        // input.
        in.mode = float(int(p.kind));
        return in;
    }

    // Points the instance attributes at `first` so one VAO serves every batch (GL 3.3 has no
    // base-instance draws).
    void bind_attributes(std::size_t first) const {
        // For a batch starting at instance 3, base is 300 bytes, so attribute 2 (`color`) starts
        // at 332 and `mode` at 396. The vertex array and the instance buffer must both be bound
        // when this runs.
        const auto stride = GLsizei(sizeof(Instance));
        const std::size_t base = first * sizeof(Instance);
        for (GLuint i = 0; i < 6; ++i) {
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
        }
        glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, mode)));
    }
};

UiRenderer::UiRenderer(UiRendererOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& im = *impl_;
    im.options = options;
    im.program = detail::link_program(detail::kUiVertexShader, detail::kUiFragmentShader);
    im.logical_size_location = glGetUniformLocation(im.program.get(), "u_logical_size");
    im.pixel_location = glGetUniformLocation(im.program.get(), "u_pixel");
    im.vertex_array = detail::make_vertex_array();
    im.instance_buffer = detail::make_buffer();
    glBindVertexArray(im.vertex_array.get());
    glBindBuffer(GL_ARRAY_BUFFER, im.instance_buffer.get());
    // The vertex array remembers these enables and divisors, so they are set once; only the
    // pointers change per batch. A divisor of 1 advances an attribute once per instance, giving
    // all four corners the same values.
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    im.atlas = detail::make_texture();
    glBindTexture(GL_TEXTURE_2D, im.atlas.get());
    set_linear_clamp(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

UiRenderer::~UiRenderer() {
    // An owner torn down after the window's context (an app's resources, say) must not call
    // into GL without one; the context already took these objects with it.
    if (impl_ && SDL_GL_GetCurrentContext() == nullptr) {
        impl_->abandon();
    }
}
// A moved-from renderer has a null `impl_`, which the destructor checks for; it can only be
// destroyed or assigned to. These are defined here because Impl is incomplete in the header.
UiRenderer::UiRenderer(UiRenderer&&) noexcept = default;
UiRenderer& UiRenderer::operator=(UiRenderer&&) noexcept = default;

void UiRenderer::set_image(UiImageId id, int width, int height, std::span<const std::uint8_t> rgba,
                           const ImageSampler& sampler) {
    // The sign checks come first, since a negative int would turn into a huge size_t. Multiplying
    // as size_t avoids int overflow. A 2 by 3 image needs 24 bytes, and a longer span is accepted.
    // Throwing before the map is touched keeps any earlier image for this id.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        throw std::invalid_argument("Interface image " + std::to_string(id) +
                                    ": pixel data does not match its size");
    }
    // Creates an empty entry for a new id; a known id keeps its texture name and gets new
    // contents.
    ImageTexture& image = impl_->images[id];
    if (image.texture.get() == 0) {
        image.texture = detail::make_texture();
    }
    image.size = {width, height};
    glBindTexture(GL_TEXTURE_2D, image.texture.get());
    set_sampler(GL_TEXTURE_2D, sampler);
    // With the sRGB format, sampling decodes texels to linear, matching the linear colours from
    // put_color.
    const GLint format = impl_->options.encoding == UiFramebufferEncoding::LinearWithSrgbConversion
                             ? GL_SRGB8_ALPHA8
                             : GL_RGBA8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiRenderer::remove_image(UiImageId id) {
    // An unknown id is ignored. Later draw lists may still name the id; render skips those
    // primitives.
    impl_->images.erase(id);
}

bool UiRenderer::has_image(UiImageId id) const {
    return impl_->images.contains(id);
}

void UiRenderer::render(const UiDrawList& list, const GlyphAtlasView& atlas,
                        glm::ivec2 viewport_size, glm::vec2 logical_size) {
    Impl& im = *impl_;
    const auto& primitives = list.primitives();
    // Also keeps the pixel scale below from dividing by zero. An atlas change missed by this
    // return is picked up by the next render that passes it.
    if (primitives.empty() || viewport_size.x <= 0 || viewport_size.y <= 0 ||
        logical_size.x <= 0.0f || logical_size.y <= 0.0f) {
        return;
    }
    im.upload_atlas(atlas);

    // Batches: runs of primitives that share one texture (boxes sample none and join any run).
    struct Batch {
        // Indexes `instances`, not the primitive list, since skipped images produce no instance.
        std::size_t first;
        std::size_t count;
        GLuint texture;
    };
    std::vector<Batch> batches;
    im.instances.clear();
    for (const UiPrimitive& p : primitives) {
        const GLuint texture = im.texture_of(p);
        if (p.kind == UiPrimitive::Kind::Image && texture == 0) {
            continue;
        }
        const bool samples = p.kind != UiPrimitive::Kind::Rect;
        // Boxes, glyph, box, image A gives two batches: the first starts with texture 0, adopts
        // the atlas at the glyph and takes the second box; A starts the next. Primitives are never
        // reordered, because later ones must cover earlier ones.
        if (batches.empty() ||
            (samples && batches.back().texture != 0 && batches.back().texture != texture)) {
            batches.push_back({im.instances.size(), 0, texture});
        } else if (samples) {
            batches.back().texture = texture;
        }
        im.instances.push_back(im.make_instance(p));
        ++batches.back().count;
    }
    if (im.instances.empty()) {
        return;
    }

    // Read before being changed, so that the end of the pass can put back the caller's settings.
    const GLboolean depth_test = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull_face = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean framebuffer_srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied source over the frame: the straight-alpha "over" operator.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (im.options.encoding == UiFramebufferEncoding::LinearWithSrgbConversion) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    } else {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    glViewport(0, 0, viewport_size.x, viewport_size.y);

    glUseProgram(im.program.get());
    glUniform2f(im.logical_size_location, logical_size.x, logical_size.y);
    // Logical units per framebuffer pixel, taken from the width: 800 logical over 1600 pixels
    // gives 0.5.
    glUniform1f(im.pixel_location, logical_size.x / float(viewport_size.x));
    glBindVertexArray(im.vertex_array.get());
    glBindBuffer(GL_ARRAY_BUFFER, im.instance_buffer.get());
    const std::size_t bytes = im.instances.size() * sizeof(Instance);
    if (im.instances.size() > im.instance_capacity) {
        // Doubling leaves room to grow: 100 instances allocate 200, and later frames of up to 200
        // reuse that storage.
        im.instance_capacity = im.instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(im.instance_capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), im.instances.data());
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches) {
        // Texture 0 remains only when the whole list is boxes, which then form a single batch.
        glBindTexture(GL_TEXTURE_2D, batch.texture != 0 ? batch.texture : im.atlas.get());
        im.bind_attributes(batch.first);
        // No per-vertex attribute exists, so the four strip corners must be derived from the
        // vertex index.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(batch.count));
    }
    glBindVertexArray(0);
    glUseProgram(0);

    if (depth_test) {
        glEnable(GL_DEPTH_TEST);
    }
    if (cull_face) {
        glEnable(GL_CULL_FACE);
    }
    if (!blend) {
        glDisable(GL_BLEND);
    }
    if (framebuffer_srgb) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    } else {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
}

}  // namespace engine
