// Colours: gamma-encoded sRGB with alpha (what palettes and interfaces speak) and linear RGBA
// (what lighting and emission work in), with the exact sRGB transfer function between them.
#pragma once

namespace engine {

// Linear-light red, green, blue and alpha; components may exceed 1 (emission).
struct LinearRgba {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;

    static constexpr LinearRgba rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
    static constexpr LinearRgba rgba(float r, float g, float b, float a) { return {r, g, b, a}; }
    static constexpr LinearRgba white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr LinearRgba black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    friend bool operator==(const LinearRgba&, const LinearRgba&) = default;
};

// sRGB transfer function, one channel: encoded [0, 1] to linear light and back.
float srgb_to_linear(float encoded);
float linear_to_srgb(float linear);

// A colour in the sRGB space (gamma-encoded) with straight alpha.
struct Color {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;

    static constexpr Color srgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
    static constexpr Color srgba(float r, float g, float b, float a) { return {r, g, b, a}; }
    // From 8-bit channels, as colour pickers and hex texts give them.
    static constexpr Color srgb_u8(int r, int g, int b) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, 1.0f};
    }
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color none() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static Color from_linear(const LinearRgba& linear);

    constexpr Color with_alpha(float a) const { return {red, green, blue, a}; }
    LinearRgba to_linear() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
