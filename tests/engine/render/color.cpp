// sRGB to linear conversion and the materials' default values.
#include "engine/render/color.hpp"

#include <gtest/gtest.h>

#include "engine/render/clear_color.hpp"
#include "engine/render/material.hpp"

namespace {

// Each row holds three bytes and the linear values they should decode to, worked out from the sRGB
// curve. For byte 40 the power branch applies: 40 / 255 = 0.15686, and ((0.15686 + 0.055) / 1.055)
// ^ 2.4 = 0.0212. Black and white pin the two ends of the curve.
TEST(Color, PaletteColoursToLinear) {
    struct Case {
        int r, g, b;
        float lr, lg, lb;
    };
    const Case cases[] = {
        {40, 105, 131, 0.021219f, 0.141263f, 0.226966f},
        {180, 99, 122, 0.456411f, 0.124772f, 0.194618f},
        {255, 255, 255, 1.0f, 1.0f, 1.0f},
        {0, 0, 0, 0.0f, 0.0f, 0.0f},
        // Below the linear segment's end (10/255 < 0.04045).
        {10, 10, 10, 0.0030353f, 0.0030353f, 0.0030353f},
    };
    for (const Case& c : cases) {
        const engine::LinearRgba linear = engine::Color::srgb_u8(c.r, c.g, c.b).to_linear();
        EXPECT_NEAR(linear.red, c.lr, 1e-6f) << c.r;
        EXPECT_NEAR(linear.green, c.lg, 1e-6f) << c.g;
        EXPECT_NEAR(linear.blue, c.lb, 1e-6f) << c.b;
        EXPECT_EQ(linear.alpha, 1.0f);
    }
}

// The 256 byte values cover both branches of the curve: 0 to 10 lie on the linear segment and 11
// (0.0431) upwards on the power part. The tolerance is far below half a byte step (about 0.002),
// so a round trip cannot change the stored byte.
TEST(Color, LinearRoundTripsThroughSrgb) {
    for (int byte = 0; byte <= 255; ++byte) {
        const float encoded = static_cast<float>(byte) / 255.0f;
        EXPECT_NEAR(engine::linear_to_srgb(engine::srgb_to_linear(encoded)), encoded, 1e-5f);
    }
}

TEST(StandardMaterial, Defaults) {
    const engine::StandardMaterial material;
    EXPECT_EQ(material.base_color, engine::Color::white());
    EXPECT_EQ(material.emissive, engine::LinearRgba::black());
    EXPECT_EQ(material.perceptual_roughness, 0.5f);
    EXPECT_EQ(material.metallic, 0.0f);
    EXPECT_EQ(material.reflectance, 0.5f);
    EXPECT_EQ(material.alpha_mode, engine::AlphaMode::Opaque);
    EXPECT_FALSE(material.unlit);
    EXPECT_TRUE(material.fog_enabled);
    EXPECT_EQ(material.cull_mode, engine::Face::Back);
}

}  // namespace
