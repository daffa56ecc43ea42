// The interface renderer on a real GL context: a bordered, rounded button with its text, a
// translucent overlay and a tinted image, read back from the framebuffer.
#include "engine/ui/ui_renderer.hpp"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/ui/font.hpp"

#include "gl_context.hpp"

namespace engine {
namespace {

using test::bytes;
using test::expect_near;
using test::mix;
using test::Pixel;

class UiRendererTest : public test::GlContextTest {};

constexpr Color kClear = Color::srgb(0.2f, 0.5f, 0.8f);
constexpr Color kButton{244.0f / 255.0f, 237.0f / 255.0f, 232.0f / 255.0f, 1.0f};
constexpr Color kInk{87.0f / 255.0f, 82.0f / 255.0f, 121.0f / 255.0f, 1.0f};
constexpr Color kVeil{152.0f / 255.0f, 147.0f / 255.0f, 165.0f / 255.0f, 0.5f};

TEST_F(UiRendererTest, DrawsAButtonAnOverlayAndAnImageOverTheScene) {
    Font font = Font::load_default();
    UiRenderer renderer;
    const std::uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    renderer.set_image(7, 2, 2, red);

    // Button at (20, 20), 200 x 65, 4 px border, 8 px corners, text centred in it.
    const glm::vec2 button_pos{20.0f, 20.0f};
    const glm::vec2 button_size{200.0f, 65.0f};
    UiDrawList list;
    UiRectDraw rect;
    rect.position = button_pos;
    rect.size = button_size;
    rect.background = kButton;
    rect.border_color = kInk;
    rect.border = {4.0f, 4.0f, 4.0f, 4.0f};
    rect.radii = resolve_radii(BorderRadius::all(px(8.0f)), button_size);
    list.add_rect(rect);
    const TextLayout text = font.layout(Text{"Play", 40.0f, kInk});
    const glm::vec2 text_pos = button_pos + (button_size - text.size) * 0.5f;
    list.add_text(text_pos, text, kInk);
    // Overlay over the right part of the frame, covering the button's right end too.
    list.add_rect({{200.0f, 0.0f}, {120.0f, 200.0f}, kVeil, Color::none(), {}, {}});
    // A red image at half opacity over the clear colour.
    list.add_image({{40.0f, 120.0f}, {40.0f, 40.0f}, 7, Color::white().with_alpha(0.5f)});

    glViewport(0, 0, kWidth, kHeight);
    glClearColor(kClear.red, kClear.green, kClear.blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.render(list, font.atlas(), {kWidth, kHeight}, {float(kWidth), float(kHeight)});
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    read_frame();
    if (const char* dump = std::getenv("UI_TEST_DUMP")) {
        write_ppm(dump);
    }

    const Pixel clear = bytes(kClear);
    expect_near(pixel(5, 5), clear, "untouched scene");
    expect_near(pixel(21, 52), bytes(kInk), "left border");
    expect_near(pixel(100, 22), bytes(kInk), "top border");
    expect_near(pixel(30, 52), bytes(kButton), "inside, left of the text");
    expect_near(pixel(20, 20), clear, "corner outside the radius");
    expect_near(pixel(20, 84), clear, "bottom-left corner outside the radius");
    expect_near(pixel(22, 30), bytes(kInk), "border along the rounded corner", 40);

    // Text: a clear share of dark pixels inside its box, none of them outside the button.
    const int dark = count_ink(int(text_pos.x), int(text_pos.y), int(text_pos.x + text.size.x),
                               int(text_pos.y + text.size.y), bytes(kButton), bytes(kInk));
    EXPECT_GT(dark, int(text.size.x * text.size.y * 0.08f)) << "text pixels drawn";
    EXPECT_LT(dark, int(text.size.x * text.size.y * 0.6f)) << "text is glyphs, not a block";

    expect_near(pixel(300, 150), mix(clear, kVeil), "overlay over the scene");
    expect_near(pixel(210, 52), mix(bytes(kButton), kVeil), "overlay over the button");
    expect_near(pixel(60, 140), mix(clear, Color::srgba(1.0f, 0.0f, 0.0f, 0.5f)),
                "half-faded image");
}

TEST_F(UiRendererTest, RejectsImagePixelsThatDoNotMatchTheSize) {
    UiRenderer renderer;
    const std::uint8_t two_texels[8] = {};
    EXPECT_THROW(renderer.set_image(1, 2, 2, two_texels), std::invalid_argument);
    EXPECT_FALSE(renderer.has_image(1));
}

// A red and a blue texel stretched over 200 pixels: where the two meet, and at the left edge,
// the sampler decides what is drawn.
TEST_F(UiRendererTest, ImagesAreSampledAsTheirSamplerSays) {
    const std::uint8_t red_blue[] = {255, 0, 0, 255, 0, 0, 255, 255};
    ImageSampler repeat = ImageSampler::linear();
    repeat.address_mode_u = AddressMode::Repeat;
    const struct {
        const char* name;
        ImageSampler sampler;
        bool blends_in_the_middle;
        bool left_edge_wraps;
    } cases[] = {
        {"nearest", ImageSampler::nearest(), false, false},
        {"linear_clamped", ImageSampler::linear(), true, false},
        {"linear_repeated", repeat, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiRenderer renderer;
        renderer.set_image(3, 2, 1, red_blue, c.sampler);
        UiDrawList list;
        list.add_image({{0.0f, 0.0f}, {200.0f, 20.0f}, 3, Color::white()});
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.render(list, Font::load_default().atlas(), {kWidth, kHeight},
                        {float(kWidth), float(kHeight)});
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        read_frame();

        // Just left of the middle: red alone unless the filter blends in the blue texel.
        const Pixel middle = pixel(98, 10);
        EXPECT_EQ(middle[2] > 20, c.blends_in_the_middle) << "blue " << middle[2];
        EXPECT_GT(middle[0], 100);
        // The first pixel: red alone unless the image wraps round to its blue side.
        const Pixel edge = pixel(0, 10);
        EXPECT_EQ(edge[2] > 20, c.left_edge_wraps) << "blue " << edge[2];
    }
}

}  // namespace
}  // namespace engine
