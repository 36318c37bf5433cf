/*
 * Checks colors made from bytes, by blending and from hue, saturation and value, with hue running
 * from 0 to 1 for a full turn.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Color, BytesLerpAndConstants) {
    // Bytes are divided by 255, so 51 gives 0.2, and alpha is full when left out.
    EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(Color::FromBytes(0, 0, 0, 0), Color::Clear());
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    // A blend factor above 1 stops at the second color.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::Red(), 3.0f), Color::Red());
    EXPECT_NE(Color::Red(), Color::Green());
}

TEST(Color, HsvRoundTripsAndKnownHues) {
    // The last row by hand: the lowest channel is 0.6 * (1 - 0.3) = 0.42, and blue is 0.42 + (6 -
    // 5.7) * 0.18 = 0.474.
    struct Case { float h, s, v; Color rgb; } cases[] = {
        {0.0f, 1.0f, 1.0f, Color::Red()},     {1.0f / 3.0f, 1.0f, 1.0f, Color::Green()},
        {2.0f / 3.0f, 1.0f, 1.0f, Color::Blue()}, {1.0f / 6.0f, 1.0f, 1.0f, Color::Yellow()},
        {0.5f, 1.0f, 1.0f, Color::Cyan()},    {5.0f / 6.0f, 1.0f, 1.0f, Color::Magenta()},
        {0.0f, 0.0f, 0.5f, Color::Gray()},    {0.0f, 0.5f, 0.8f, Color(0.8f, 0.4f, 0.4f)},
        {0.95f, 0.3f, 0.6f, Color(0.6f, 0.42f, 0.474f)},
    };
    for (const auto& c : cases) {
        Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f) << c.h;
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f) << c.h;
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f) << c.h;
        EXPECT_EQ(rgb.a, 1.0f);
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.h;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.h;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.h;
    }
    // Hue 1 is the same red as hue 0. It stays out of the table because red reads back as hue 0.
    Color wrapped = Color::HSVToRGB(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(wrapped, Color::Red());
}

}  // namespace
}  // namespace engine
