// The sRGB transfer function (IEC 61966-2-1), both directions.
#include "engine/render/color.hpp"

#include <cmath>

namespace engine {

float srgb_to_linear(float encoded) {
    // The linear piece also takes negative input, which pow could not raise to a fractional
    // exponent. Above it, 0.5 decodes to about 0.214.
    if (encoded <= 0.04045f) {
        return encoded / 12.92f;
    }
    return std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float linear) {
    if (linear <= 0.0031308f) {
        return linear * 12.92f;
    }
    return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

LinearRgba Color::to_linear() const {
    // Alpha is copied as it is, because the transfer function applies only to the colour channels.
    return {srgb_to_linear(red), srgb_to_linear(green), srgb_to_linear(blue), alpha};
}

Color Color::from_linear(const LinearRgba& linear) {
    return {linear_to_srgb(linear.red), linear_to_srgb(linear.green), linear_to_srgb(linear.blue),
            linear.alpha};
}

}  // namespace engine
