/*
 * Checks what images, textures, sprites, text helpers and timed hiding produce for chosen inputs,
 * most of them written as tables with the expected value beside each input. The sprite test goes
 * the long way round: it writes JSON into a scratch content folder, opens it, then looks the
 * sprites up by name. The timing test drives the world by hand with fixed frames, so nothing
 * depends on the real clock.
 */
#include "support/UiFixture.h"

#include "engine/scene/ContentError.h"
#include "engine/ui/AutoHide.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextUtility.h"

#include <cmath>
#include <limits>

using namespace engine;

class GraphicTest : public testing_support::UiTest {};

TEST_F(GraphicTest, FillAmountIsKeptWithinZeroAndOne) {
    auto* image = world->CreateGameObject("Fill")->AddComponent<Image>();
    struct Case {
        float set, shown;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
                 {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        // One image serves all the cases, so each call must replace the value left by the one
        // before. NaN needs its own case because it fails ordinary comparisons with 0 and 1; it
        // must come out as 0.
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->FillAmount(), c.shown) << c.set;
    }
}

TEST_F(GraphicTest, ReadableTexturesSampleBilinearlyBetweenPixelCentres) {
    Texture2D t;
    // 2 x 2: black, red on the bottom row; green, blue on the top row.
    t.SetPixels(2, 2, {Color::Black(), Color::Red(), Color::Green(), Color::Blue()});
    // In a texture two pixels wide the centres lie at u = 0.25 and u = 0.75, and likewise for v.
    // At u = 0.5 both columns weigh one half, which turns black and red into a red of 0.5.
    struct Case {
        float u, v;
        Color expected;
    } cases[] = {
        {0.25f, 0.25f, Color::Black()},                    // a pixel centre
        {0.75f, 0.75f, Color::Blue()},
        {0.5f, 0.25f, Color(0.5f, 0, 0, 1)},               // half way between black and red
        {0.5f, 0.5f, Color(0.25f, 0.25f, 0.25f, 1)},        // the mean of all four
        {0.0f, 0.25f, Color::Black()},                     // clamped at the edge
        {1.0f, 0.25f, Color::Red()},
    };
    for (const auto& c : cases) {
        Color got = t.GetPixelBilinear(c.u, c.v);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5) << c.u << "," << c.v;
    }
    t.SetWrapMode(Texture2D::WrapMode::Repeat);
    // u = 1 lies half a pixel past the centre of the last column. Clamping found red on both
    // sides; repeating blends red with the black first column, hence 0.5.
    EXPECT_NEAR(t.GetPixelBilinear(1.0f, 0.25f).r, 0.5f, 1e-5) << "repeating wraps to the first column";
    Texture2D unreadable(4, 4);
    EXPECT_THROW(unreadable.GetPixelBilinear(0.5f, 0.5f), std::runtime_error);
}

TEST_F(GraphicTest, SpritesLoadFromContentWithPixelsOrAGradient) {
    WriteContent({{"build.json", R"({"scenes": ["Empty"]})"}, {"scenes/Empty.json", R"({"objects": []})"},
                  {"assets/ui.json", R"({"sprites": {
                      "Icon": {"width": 64, "height": 32},
                      "Dots": {"width": 2, "height": 1, "pixels": [[1, 0, 0], "#0000FF"]},
                      "Rainbow": {"width": 5, "height": 2, "gradient": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}
                  }})"}});
    OpenContent();
    auto icon = world->Assets().Find<Sprite>("Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Texture()->Width(), 64);
    EXPECT_FALSE(icon->Texture()->IsReadable());
    auto dots = world->Assets().Find<Sprite>("Dots");
    EXPECT_EQ(dots->Texture()->GetPixel(1, 0), Color::Blue());
    auto rainbow = world->Assets().Find<Sprite>("Rainbow");
    // Three stops over five columns put one stop at columns 0, 2 and 4. Column 1 falls half way
    // from red to green, so its red is 0.5.
    EXPECT_EQ(rainbow->Texture()->GetPixel(2, 1), Color::Green()) << "the middle stop sits in the middle column";
    EXPECT_NEAR(rainbow->Texture()->GetPixel(1, 0).r, 0.5f, 1e-6);

    // In turn: one pixel where 2 x 1 needs two, a width of zero, and a key the loader does not
    // know.
    for (const char* bad : {R"({"sprites": {"X": {"width": 2, "height": 1, "pixels": [[1, 0, 0]]}}})",
                            R"({"sprites": {"X": {"width": 0, "height": 1}}})",
                            R"({"sprites": {"X": {"width": 1, "height": 1, "colour": [1, 1, 1]}}})"}) {
        WriteContent({{"assets/ui.json", bad}});
        EXPECT_THROW(world->Assets().Open(contentDir), ContentError) << bad;
    }
}

TEST_F(GraphicTest, BlankTextIsEmptyOrOnlyWhiteSpaceOfAnyKind) {
    struct Case {
        const char* text;
        bool blank;
    } cases[] = {{"", true},     {"   ", true},          {"\t\n\r", true}, {"\xC2\xA0\xE3\x80\x80", true},  // no-break and ideographic spaces
                 {" a ", false}, {"\xE2\x80\x8B", false}};  // a zero-width space is no white space
    for (const auto& c : cases) EXPECT_EQ(IsBlank(c.text), c.blank) << '"' << c.text << '"';
    EXPECT_EQ(Utf8Prefix("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t") << "prefixes count characters, not bytes";
}

TEST_F(GraphicTest, AutoHideHidesItsObjectAfterItsTimeEvenWhenPaused) {
    GameObject* toast = world->CreateGameObject("Toast");
    toast->SetActive(false);
    auto* hide = toast->AddComponent<AutoHide>();
    hide->seconds = 1.0f;
    // With game time stopped, the countdown can finish only if it runs on unscaled time.
    world->TimeData().timeScale = 0.0;
    toast->SetActive(true);
    // Nine frames of 0.1 s make 0.9 s, just short of the limit; the tenth brings it to 1 s.
    Frames(9, 0.1);
    EXPECT_TRUE(toast->ActiveSelf());
    Frames(1, 0.1);
    EXPECT_FALSE(toast->ActiveSelf());
    toast->SetActive(true);  // shown again: a full second again
    Frames(9, 0.1);
    EXPECT_TRUE(toast->ActiveSelf());
}
