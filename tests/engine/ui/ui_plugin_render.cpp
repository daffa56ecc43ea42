// The interface plugin drawing a frame on a real GL context: a themed button with its text, a
// half-faded image, a hidden panel and a translucent overlay spawned last, read back from the
// framebuffer. Images follow their asset's changes.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/render_set.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window_info.hpp"

#include "gl_context.hpp"
#include "node_shapes.hpp"

namespace engine {
namespace {

using test::bytes;
using test::expect_near;
using test::mix;
using test::Pixel;

constexpr Color kClear = Color::srgb(0.2f, 0.5f, 0.8f);
constexpr Color kButton = Color::srgb_u8(244, 237, 232);
constexpr Color kInk = Color::srgb_u8(87, 82, 121);
// Half transparent, so a pixel under it shows both that the overlay was drawn and what was drawn
// before it.
constexpr Color kVeil = Color::srgb_u8(152, 147, 165).with_alpha(0.5f);
// Given only to the hidden panel and its child, so any green in the frame means that one of them
// was painted.
constexpr Color kGreen = Color::srgb(0.0f, 1.0f, 0.0f);

// For a node without a parent, left and top count from the window's corner, so the tests can read
// their sample points directly from these arguments.
Node placed(float left, float top, float width, float height) {
    Node n = test::sized(width, height);
    n.position_type = PositionType::Absolute;
    n.left = px(left);
    n.top = px(top);
    return n;
}

// Every texel has the same colour, so stretching the image over a larger node gives that colour at
// any point sampled inside it.
Image solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image;
    image.width = 2;
    image.height = 2;
    // Four texels of four bytes, 16 in all, as a 2 by 2 RGBA image needs; the last byte makes each
    // one opaque.
    for (int i = 0; i < 4; ++i) {
        image.rgba8.insert(image.rgba8.end(), {r, g, b, 255});
    }
    return image;
}

class UiPluginRenderTest : public test::GlContextTest {
  protected:
    // Logical and physical size are equal and the scale factor is 1, so layout coordinates are
    // also framebuffer pixels. No cursor position is given, so no node is hovered.
    UiPluginRenderTest() {
        app_.add_plugins(UiPlugin{});
        app_.insert_resource(
            WindowInfo{{float(kWidth), float(kHeight)}, 1.0f, {kWidth, kHeight}, std::nullopt});
        Assets<Image> images;
        image_ = images.add(solid(255, 0, 0));
        app_.insert_resource(std::move(images));
    }

    // A frame as the render plugin draws it: cleared, then the Render schedule with a frame.
    void draw_frame() {
        // The update draws only when it finds a RenderFrame, so this has to come before it. A
        // plain update without one does layout alone.
        app_.world().insert_resource(RenderFrame{{kWidth, kHeight}});
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear.red, kClear.green, kClear.blue, 1.0f);
        // Clearing after the update would wipe out the interface it has just drawn.
        glClear(GL_COLOR_BUFFER_BIT);
        app_.update();
        // A failure returns from this helper only; the calling test goes on to its own pixel
        // checks.
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        read_frame();
        // Set UI_TEST_DUMP to a path to look at the frame as a PPM image.
        if (const char* dump = std::getenv("UI_TEST_DUMP")) {
            write_ppm(dump);
        }
    }

    World& world() { return app_.world(); }

    App app_;
    // Kept so that tests can change or remove the asset behind nodes already spawned with it.
    Handle<Image> image_;
};

TEST_F(UiPluginRenderTest, DrawsTheInterfaceInPaintersOrderOverTheScene) {
    World& w = world();
    Node button_node = test::button_node();
    button_node.position_type = PositionType::Absolute;
    button_node.left = px(20.0f);
    button_node.top = px(20.0f);
    const Entity button = w.spawn(Button{}, button_node, BackgroundColor{kButton},
                                  BorderColor{kInk}, BorderRadius::all(px(8.0f)));
    const Entity label = w.spawn(Text{"Play", 40.0f, kInk});
    w.add_child(button, label);
    w.spawn(ImageNode{image_, Color::white().with_alpha(0.5f)},
            placed(40.0f, 120.0f, 40.0f, 40.0f));
    // The panel covers x 250 to 290 and y 150 to 190, fully beneath the overlay spawned later.
    const Entity hidden =
        w.spawn(placed(250.0f, 150.0f, 40.0f, 40.0f), BackgroundColor{kGreen}, Visibility::Hidden);
    // The child has no setting of its own, so it must take over its parent's hidden state.
    w.add_child(hidden, w.spawn(test::sized(10.0f, 10.0f), BackgroundColor{kGreen}));
    // Spawned last and therefore painted last. It covers x 200 to 320, which takes in the button's
    // right end.
    w.spawn(placed(200.0f, 0.0f, 120.0f, 200.0f), BackgroundColor{kVeil});

    app_.update();  // no frame to draw yet: layout only
    draw_frame();

    const Pixel clear = bytes(kClear);
    expect_near(pixel(5, 5), clear, "untouched scene");
    expect_near(pixel(21, 52), bytes(kInk), "left border");
    // The border covers x 20 to 23, so 23 is its last column and 25 lies just past it on the
    // background.
    expect_near(pixel(23, 52), bytes(kInk), "4 px border, inner edge");
    expect_near(pixel(25, 52), bytes(kButton), "inside the border");
    expect_near(pixel(100, 22), bytes(kInk), "top border");
    // With a radius of 8 px the outermost corner pixel lies outside the curve and keeps the
    // scene's colour.
    expect_near(pixel(20, 20), clear, "corner outside the radius");
    expect_near(pixel(20, 84), clear, "bottom-left corner outside the radius");

    const ComputedNode& text = *w.get<ComputedNode>(label);
    // The label's place comes from its computed box, so the count follows the text wherever layout
    // has put it.
    const int ink =
        count_ink(int(text.position.x), int(text.position.y), int(text.position.x + text.size.x),
                  int(text.position.y + text.size.y), bytes(kButton), bytes(kInk));
    const float area = text.size.x * text.size.y;
    // The two bounds catch opposite failures: missing glyphs give almost no ink, and quads filled
    // without the glyph shapes give nearly all ink.
    EXPECT_GT(ink, int(area * 0.08f)) << "text pixels drawn";
    EXPECT_LT(ink, int(area * 0.6f)) << "text is glyphs, not a block";

    expect_near(pixel(60, 140), mix(clear, Color::srgba(1.0f, 0.0f, 0.0f, 0.5f)),
                "half-faded image");
    expect_near(pixel(300, 100), mix(clear, kVeil), "overlay over the scene");
    // x = 210 lies within both the button and the overlay. Mixing in this order fails if the
    // button is painted over the overlay.
    expect_near(pixel(210, 52), mix(bytes(kButton), kVeil), "overlay over the button");
    // (255, 155) lies in the panel and in its 10 px child, so one sample covers both.
    expect_near(pixel(255, 155), mix(clear, kVeil), "hidden panel and its child not drawn");
}

TEST_F(UiPluginRenderTest, FollowsBackgroundAndImageChanges) {
    World& w = world();
    const Entity box = w.spawn(placed(10.0f, 10.0f, 40.0f, 40.0f), BackgroundColor{kButton});
    w.spawn(ImageNode{image_}, placed(100.0f, 10.0f, 40.0f, 40.0f));
    app_.update();
    draw_frame();
    expect_near(pixel(30, 30), bytes(kButton), "background");
    expect_near(pixel(120, 30), Pixel{255, 0, 0, 255}, "image as loaded");

    // Changes the component of a node already drawn, so the renderer must not keep the colour of
    // the earlier frame.
    w.get_mut<BackgroundColor>(box)->set({kInk});
    *w.resource<Assets<Image>>().get_mut(image_) = solid(0, 0, 255);
    // No separate layout update is needed, as nothing moves and draw_frame runs a full update
    // anyway.
    draw_frame();
    expect_near(pixel(30, 30), bytes(kInk), "new background");
    expect_near(pixel(120, 30), Pixel{0, 0, 255, 255}, "image uploaded again after a change");

    // The node and its handle stay; only the pixels behind them go, so the scene's clear colour
    // must show through.
    w.resource<Assets<Image>>().remove(image_.id());
    draw_frame();
    expect_near(pixel(120, 30), bytes(kClear), "a removed image draws nothing");
}

}  // namespace
}  // namespace engine
