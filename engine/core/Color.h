#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A linear RGBA colour, each channel nominally 0..1 (values above 1 are allowed
// for bright emissive colours).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // Exact: colours compared in game logic come from the same constants or data.
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Channel by channel, t clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    // 8-bit channels as written in content and UI tools (255 -> 1).
    static constexpr Color FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    // Hue, saturation and value all in 0..1 (hue 1 is the same red as hue 0);
    // the result is opaque.
    static Color HSVToRGB(float hue, float saturation, float value) {
        float h = hue - std::floor(hue);  // hue wraps round the colour wheel
        if (!(h >= 0.0f && h < 1.0f)) h = 0.0f;  // NaN, or a tiny negative hue rounding to 1
        float s = std::clamp(saturation, 0.0f, 1.0f);
        float v = value;
        float sector = h * 6.0f;
        int i = std::min(static_cast<int>(sector), 5);
        float f = sector - static_cast<float>(i);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (i) {
            case 0: return {v, t, p, 1.0f};
            case 1: return {q, v, p, 1.0f};
            case 2: return {p, v, t, 1.0f};
            case 3: return {p, q, v, 1.0f};
            case 4: return {t, p, v, 1.0f};
            default: return {v, p, q, 1.0f};
        }
    }

    // The inverse of HSVToRGB (alpha ignored). Greys have hue 0 and saturation 0.
    static void RGBToHSV(const Color& color, float& hue, float& saturation, float& value) {
        float maxC = std::max({color.r, color.g, color.b});
        float minC = std::min({color.r, color.g, color.b});
        float delta = maxC - minC;
        value = maxC;
        saturation = maxC > 0.0f ? delta / maxC : 0.0f;
        if (delta <= 0.0f) {
            hue = 0.0f;
            return;
        }
        float h;
        if (maxC == color.r) {
            h = (color.g - color.b) / delta;
            if (h < 0.0f) h += 6.0f;
        } else if (maxC == color.g) {
            h = (color.b - color.r) / delta + 2.0f;
        } else {
            h = (color.r - color.g) / delta + 4.0f;
        }
        hue = h / 6.0f;
        if (hue >= 1.0f) hue -= 1.0f;
    }
};

}  // namespace engine
