// Draws an interface draw list with OpenGL 3.3 over whatever the frame already holds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/vec2.hpp>

#include "engine/assets/image.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image_node.hpp"

namespace engine {

// How the target framebuffer stores colour. The one switch for the interface's colour space:
// SrgbEncoded writes sRGB values as they are and blends them there (a default framebuffer written
// without GL_FRAMEBUFFER_SRGB); LinearWithSrgbConversion hands linear values to a framebuffer
// with GL_FRAMEBUFFER_SRGB enabled, which encodes them and blends in linear light.
enum class UiFramebufferEncoding : std::uint8_t { SrgbEncoded, LinearWithSrgbConversion };

struct UiRendererOptions {
    UiFramebufferEncoding encoding = UiFramebufferEncoding::SrgbEncoded;
};

// Owns the interface's GL objects: shader, instance buffer, glyph atlas texture and one texture
// per image. Create and use it with its GL context current; destroyed without a current context
// (after the context went), it leaves the GL objects to the context's own teardown.
class UiRenderer {
  public:
    // Throws std::runtime_error if the shaders do not build.
    explicit UiRenderer(UiRendererOptions options = {});
    ~UiRenderer();
    UiRenderer(UiRenderer&&) noexcept;
    UiRenderer& operator=(UiRenderer&&) noexcept;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Uploads (or replaces) the image drawn for `id`: `rgba` holds width * height * 4 bytes of
    // straight-alpha sRGB texels, rows top to bottom, sampled as `sampler` says.
    void set_image(UiImageId id, int width, int height, std::span<const std::uint8_t> rgba,
                   const ImageSampler& sampler = ImageSampler{});
    void remove_image(UiImageId id);
    bool has_image(UiImageId id) const;

    // Draws `list` with straight-alpha blending into the current framebuffer's viewport of
    // `viewport_size` pixels, showing `logical_size` logical pixels (top-left origin). The glyph
    // atlas is uploaded again when its generation changed. Images without a texture are skipped.
    void render(const UiDrawList& list, const GlyphAtlasView& atlas, glm::ivec2 viewport_size,
                glm::vec2 logical_size);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
