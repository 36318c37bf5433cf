// The user interface drawn offscreen over small scenes, checked by the
// colour at known pixels: rects, fills, anchors, tints, the three canvas
// modes, sorting, and texts from the shipped font.
#include "GfxFixture.h"
#include "support/UiFixture.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

const char* const kFont = LANTERN_CONTENT_DIR "/fonts/DejaVuSans.ttf";

class UiPictures : public testing_support::UiTestOn<testing_support::GfxTest> {
public:
    using UiTestOn::MakeCanvas;
    using UiTestOn::Widget;
    using UiTestOn::Tap;
    void SetUp() override {
        UiTestOn::SetUp();
        // Layout pixels are frame pixels.
        Screen::SetResolution(kWidth, kHeight);
        font = Font::FromFile(kFont);
        Renderer().Ui().SetDefaultFont(font);
    }
    Image* AddImage(Component* parent, Rect r, Color c) {
        auto* image = Widget(parent, "Image", r.x, r.y, r.width, r.height)->AddComponent<Image>();
        image->SetColor(c);
        return image;
    }
    Text* AddText(Component* parent, Rect r, const std::string& s, int size = 14) {
        auto* text = Widget(parent, "Text", r.x, r.y, r.width, r.height)->AddComponent<Text>();
        text->SetText(s);
        text->fontSize = size;
        text->SetColor(Color::White());
        return text;
    }
    // A black camera at the origin looking along +z, a lit red cube 3 m ahead filling the middle.
    Camera* CameraAndCube() {
        Camera* c = AddCamera();
        AddLight(LightType::Directional);
        AddShape(PrimitiveType::Cube, {0, 0, 3}, Color::Red());
        return c;
    }
    Canvas* CameraCanvas(Camera* camera, float distance) {
        Canvas* c = MakeCanvas("CameraCanvas");
        c->SetRenderMode(RenderMode::ScreenSpaceCamera);
        c->SetWorldCamera(camera);
        c->planeDistance = distance;
        return c;
    }
    // Lit pixels (any channel over 60): their count and bounding box, picture rows from the top.
    struct Lit {
        int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    static Lit LitPixels(const gfx::Image& image) {
        Lit lit;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const gfx::Rgba8 p = image.At(x, y);
                if (std::max({p.r, p.g, p.b}) <= 60) continue;
                ++lit.count;
                lit.x0 = std::min(lit.x0, x);
                lit.y0 = std::min(lit.y0, y);
                lit.x1 = std::max(lit.x1, x);
                lit.y1 = std::max(lit.y1, y);
            }
        return lit;
    }
    std::shared_ptr<Font> font;
};

struct PixelCheck {
    int x, y;  // from the top left of the picture
    int r, g, b;
    int tolerance = 8;
};

struct UiCase {
    const char* name;
    std::function<void(UiPictures&)> build;
    std::vector<PixelCheck> checks;
    int width = 64, height = 64;
};

Image* Filled(UiPictures& t, Image::FillMethod method, float amount) {
    Image* bar = t.AddImage(t.MakeCanvas(), Rect(0, 16, 64, 32), Color::Red());
    bar->type = Image::Type::Filled;
    bar->fillMethod = method;
    bar->SetFillAmount(amount);
    return bar;
}

// The right half of the canvas, whatever its size, less 4 pixels all round.
void RightHalf(UiPictures& t) {
    auto* rt = t.AddImage(t.MakeCanvas(), Rect(0, 0, 0, 0), Color::Green())->GetComponent<RectTransform>();
    rt->SetAnchorMin({0.5f, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({-8, -8});
}

const UiCase kCases[] = {
    {"AnImageFillsItsRectAndNothingOutside",
     [](UiPictures& t) { t.AddImage(t.MakeCanvas(), Rect(16, 16, 32, 16), Color::Red()); },
     // Rows 32 to 47 from the top; columns 16 to 47.
     {{32, 40, 255, 0, 0}, {17, 33, 255, 0, 0}, {46, 46, 255, 0, 0}, {32, 29, 0, 0, 0}, {32, 50, 0, 0, 0},
      {13, 40, 0, 0, 0}, {50, 40, 0, 0, 0}}},
    {"AHorizontalFillOfNothingDrawsNothing", [](UiPictures& t) { Filled(t, Image::FillMethod::Horizontal, 0.0f); },
     {{2, 32, 0, 0, 0}, {32, 32, 0, 0, 0}, {62, 32, 0, 0, 0}}},
    {"AHorizontalFillOfHalfDrawsTheLeftHalf", [](UiPictures& t) { Filled(t, Image::FillMethod::Horizontal, 0.5f); },
     {{2, 32, 255, 0, 0}, {29, 32, 255, 0, 0}, {35, 32, 0, 0, 0}, {62, 32, 0, 0, 0}}},
    {"AHorizontalFillOfAllDrawsTheWholeRect", [](UiPictures& t) { Filled(t, Image::FillMethod::Horizontal, 1.0f); },
     {{2, 32, 255, 0, 0}, {62, 32, 255, 0, 0}, {32, 10, 0, 0, 0}}},
    {"ARadialFillOfNothingDrawsNothing", [](UiPictures& t) { Filled(t, Image::FillMethod::Radial360, 0.0f); },
     {{16, 32, 0, 0, 0}, {48, 32, 0, 0, 0}}},
    {"ARadialFillOfHalfFromTheBottomClockwiseIsTheLeftHalf",
     [](UiPictures& t) { Filled(t, Image::FillMethod::Radial360, 0.5f); },
     {{16, 32, 255, 0, 0}, {8, 20, 255, 0, 0}, {48, 32, 0, 0, 0}, {56, 44, 0, 0, 0}}},
    {"ARadialFillOfAllDrawsTheWholeRect", [](UiPictures& t) { Filled(t, Image::FillMethod::Radial360, 1.0f); },
     {{16, 32, 255, 0, 0}, {48, 32, 255, 0, 0}}},
    {"AStretchedAnchorCoversTheRightHalfOfASquareFrame", RightHalf,
     {{36, 32, 0, 255, 0}, {58, 5, 0, 255, 0}, {28, 32, 0, 0, 0}, {62, 32, 0, 0, 0}, {48, 2, 0, 0, 0}}},
    {"AStretchedAnchorCoversTheRightHalfOfAWideFrame", RightHalf,
     {{68, 32, 0, 255, 0}, {122, 5, 0, 255, 0}, {60, 32, 0, 0, 0}, {126, 32, 0, 0, 0}, {96, 2, 0, 0, 0}},
     128, 64},
    {"ADisabledButtonIsDrawnInItsDisabledTint",
     [](UiPictures& t) {
         Canvas* c = t.MakeCanvas();
         for (bool on : {true, false}) {
             Image* look = t.AddImage(c, Rect(on ? 0 : 32, 0, 32, 64), Color::White());
             auto* b = look->gameObject()->AddComponent<Button>();
             b->colors.disabledColor = Color(0, 0, 1, 1);
             b->SetInteractable(on);
         }
     },
     {{16, 32, 255, 255, 255}, {48, 32, 0, 0, 255}}},
    {"OverlayOverCameraCanvasOverTheWorld",
     [](UiPictures& t) {
         Camera* cam = t.CameraAndCube();
         t.AddImage(t.CameraCanvas(cam, 1.0f), Rect(0, 0, 32, 64), Color::Green());  // the left half
         t.AddImage(t.MakeCanvas(), Rect(28, 28, 8, 8), Color::Blue());
     },
     {{32, 32, 0, 0, 255}, {26, 32, 0, 255, 0}, {38, 32, 255, 0, 0}, {56, 32, 0, 0, 0}, {4, 4, 0, 255, 0}}},
    {"ACameraCanvasBehindTheCubeIsHiddenByIt",
     [](UiPictures& t) {
         Camera* cam = t.CameraAndCube();
         t.AddImage(t.CameraCanvas(cam, 10.0f), Rect(0, 0, 64, 64), Color::Green());
     },
     {{32, 32, 255, 0, 0}, {4, 4, 0, 255, 0}}},
    {"AWorldCanvasIsDrawnWhereItStandsAndDepthTested",
     [](UiPictures& t) {
         Camera* cam = t.CameraAndCube();
         Canvas* c = t.MakeCanvas("WorldCanvas");
         c->SetRenderMode(RenderMode::WorldSpace);
         c->SetWorldCamera(cam);
         // A 3 x 3 m green board 1 m behind the cube, centred on the view.
         auto* rt = c->GetComponent<RectTransform>();
         rt->SetSizeDelta({300, 300});
         rt->SetPivot({0.5f, 0.5f});
         c->transform()->SetPosition({0, 0, 4});
         c->transform()->SetLocalScale(glm::vec3(0.01f));
         auto* board = t.AddImage(c, Rect(0, 0, 0, 0), Color::Green())->GetComponent<RectTransform>();
         board->SetAnchorMin({0, 0});
         board->SetAnchorMax({1, 1});
         board->SetSizeDelta({0, 0});
     },
     // The cube in front of it at the middle, the board round it, black beyond the board.
     {{32, 32, 255, 0, 0}, {32, 14, 0, 255, 0}, {2, 2, 0, 0, 0}}},
    {"AHigherSortingOrderIsDrawnOverALowerOne",
     [](UiPictures& t) {
         Canvas* high = t.MakeCanvas("High");
         high->sortingOrder = 1;
         t.AddImage(high, Rect(0, 0, 64, 64), Color::Green());
         t.AddImage(t.MakeCanvas("Low"), Rect(0, 0, 64, 64), Color::Red());
     },
     {{32, 32, 0, 255, 0}}},
};

void PrintTo(const UiCase& c, std::ostream* os) { *os << c.name; }

class UiPixelTable : public UiPictures, public testing::WithParamInterface<UiCase> {};

TEST_P(UiPixelTable, PixelsAtKnownPoints) {
    const UiCase& c = GetParam();
    std::string why;
    ASSERT_TRUE(device->Resize(c.width, c.height, why)) << why;
    Screen::SetResolution(c.width, c.height);
    c.build(*this);
    world->Step(0.0f);
    const gfx::Image image = Draw();
    for (const PixelCheck& k : c.checks) {
        const gfx::Rgba8 p = image.At(k.x, k.y);
        EXPECT_NEAR(p.r, k.r, k.tolerance) << "at " << k.x << "," << k.y;
        EXPECT_NEAR(p.g, k.g, k.tolerance) << "at " << k.x << "," << k.y;
        EXPECT_NEAR(p.b, k.b, k.tolerance) << "at " << k.x << "," << k.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Widgets, UiPixelTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UiCase>& info) { return info.param.name; });

TEST_F(UiPictures, ATextsPixelsLieInItsRectAndALongerStringIsWider) {
    Canvas* c = MakeCanvas();
    Text* text = AddText(c, Rect(4, 20, 56, 24), "Hi");
    const Lit shortText = LitPixels(Draw());
    ASSERT_GT(shortText.count, 10) << "the glyphs are drawn";
    // Inside the rect: columns 4 to 59, rows 20 to 43 from the top.
    EXPECT_GE(shortText.x0, 4);
    EXPECT_LE(shortText.x1, 59);
    EXPECT_GE(shortText.y0, 20);
    EXPECT_LE(shortText.y1, 43);
    text->SetText("Hi there");
    const Lit longText = LitPixels(Draw());
    EXPECT_GT(longText.x1 - longText.x0, shortText.x1 - shortText.x0 + 10);
    EXPECT_GT(longText.count, shortText.count);
}

TEST_F(UiPictures, LettersBeyondAsciiAreDrawnAsTheirOwnGlyphs) {
    Text* text = AddText(MakeCanvas(), Rect(4, 8, 56, 48), "Zo?", 18);
    const gfx::Image question = Draw();
    text->SetText("Zoë");
    const gfx::Image diaeresis = Draw();
    text->SetText("ZOË");
    const gfx::Image capital = Draw();
    // The same two letters, a third that differs: the dots stand over the e where the hook of the ? was.
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differ += question.At(x, y).r != diaeresis.At(x, y).r;
    EXPECT_GT(differ, 10);
    // The capital's dots stand above the letters' tops: lit rows start higher than in "Zo?".
    EXPECT_LT(LitPixels(capital).y0, LitPixels(question).y0);
    // Neither is the missing-glyph box: it would fill its cell's outline the same for both.
    EXPECT_GT(LitPixels(diaeresis).count, 20);
}

TEST_F(UiPictures, ATextMeshFloatsInTheSceneFacingTheCamera) {
    AddCamera()->gameObject()->SetTag("MainCamera");
    auto* g = world->CreateGameObject("Label");
    g->transform()->SetPosition({0, 0, 3});
    auto* label = g->AddComponent<TextMesh>();
    label->text = "ABC";
    label->fontSize = 20;
    label->characterSize = 0.3f;
    label->color = Color::Green();
    const gfx::Image image = Draw();
    const Lit lit = LitPixels(image);
    ASSERT_GT(lit.count, 20);
    // Centred on the object: the lit box straddles the middle of the picture.
    EXPECT_LT(lit.x0, 30);
    EXPECT_GT(lit.x1, 34);
    EXPECT_LT(lit.y0, 32);
    EXPECT_GT(lit.y1, 32);
    EXPECT_EQ(stats.uiWidgets, 1);
}

TEST_F(UiPictures, ATapAtAButtonsDrawnCentreClicksThatButton) {
    // The frame twice the layout's size: the pointer works in layout pixels, the picture in its own.
    std::string why;
    ASSERT_TRUE(device->Resize(128, 128, why)) << why;
    Canvas* c = MakeCanvas();
    std::vector<std::string> heard;
    for (auto [name, x, colour] : {std::tuple{"Red", 4.0f, Color::Red()}, std::tuple{"Green", 36.0f, Color::Green()}}) {
        Image* look = AddImage(c, Rect(x, 20, 24, 12), colour);
        auto* button = look->gameObject()->AddComponent<Button>();
        auto click = std::make_shared<ButtonClickedEvent>();
        click->AddListener([&heard, n = std::string(name)] { heard.push_back(n); });
        button->SetOnClick(click);
    }
    const gfx::Image image = Draw();
    // The green button's drawn centre, from its pixels.
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y).g > 200 && image.At(x, y).r < 50) sx += x, sy += y, ++n;
    ASSERT_GT(n, 0);
    const glm::vec2 drawn(float(sx) / float(n) + 0.5f, float(sy) / float(n) + 0.5f);
    // Picture rows run down from the top, the pointer's up from the bottom.
    const glm::vec2 pointer(drawn.x * kWidth / 128.0f, (128.0f - drawn.y) * kHeight / 128.0f);
    Tap(pointer);
    EXPECT_EQ(heard, std::vector<std::string>{"Green"}) << pointer.x << "," << pointer.y;
}

TEST_F(UiPictures, ASecondFrameWithTheSameTextsLaysNothingOut) {
    AddText(MakeCanvas(), Rect(4, 20, 56, 24), "Hi");
    Draw();
    EXPECT_EQ(stats.uiTextLayouts, 1);
    Draw();
    EXPECT_EQ(stats.uiTextLayouts, 0);
    EXPECT_GE(stats.uiDrawCalls, 1);
}

}  // namespace
