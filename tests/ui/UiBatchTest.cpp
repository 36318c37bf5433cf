/*
 * Drives a UI batcher over small widget trees and checks the vertices, indices and batches that
 * come out. The fixture loads a font, hands it to the batcher and makes a canvas; a test then adds
 * widgets, calls Build and measures the returned list with the Bounds, Area and Centroid helpers.
 * Some tests go below the batcher, straight to text layout, glyph shaping, the asset catalogue and
 * the glyph atlas. Coordinates grow upwards from the lower left, and the expected centroids and
 * edges depend on that.
 */
#include "support/UiFixture.h"

#include "engine/core/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextUtility.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBatcher.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {
const char* const kFont = LANTERN_CONTENT_DIR "/fonts/DejaVuSans.ttf";

// The pixels (or world units) a batch's triangles cover.
Rect Bounds(const UiDrawList& list, const UiBatch& b) {
    // Seeded inside out so that the first vertex replaces both corners. A batch without indices
    // would keep these seeds and give a meaningless rect, so Bounds is for batches that draw
    // something.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
        const glm::vec3& p = list.vertices[list.indices[i]].position;
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}
// Sums half the absolute cross product of two edges for each triangle. The absolute value makes
// the winding irrelevant, but triangles that overlap count twice. Corners (0,0), (200,0),
// (200,100) give |200*100 - 200*0| / 2 = 10000.
float Area(const UiDrawList& list, const UiBatch& b) {
    float area = 0.0f;
    // The index count has to be a multiple of three. With six indices from 0 the loop takes i = 0
    // and i = 3, then stops at 6 because 8 < 7 fails.
    for (std::uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount + 1; i += 3) {
        glm::vec2 p0(list.vertices[list.indices[i]].position), p1(list.vertices[list.indices[i + 1]].position),
            p2(list.vertices[list.indices[i + 2]].position);
        area += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    return area;
}
// Averages the triangles' centres weighted by their areas, so a shape cut into unequal triangles
// still gives its true balance point. A batch of zero area returns the zero sum instead of
// dividing by zero.
glm::vec2 Centroid(const UiDrawList& list, const UiBatch& b) {
    glm::vec2 sum(0.0f);
    float area = 0.0f;
    for (std::uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount + 1; i += 3) {
        glm::vec2 p0(list.vertices[list.indices[i]].position), p1(list.vertices[list.indices[i + 1]].position),
            p2(list.vertices[list.indices[i + 2]].position);
        float a = std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
        sum += a * (p0 + p1 + p2) / 3.0f;
        area += a;
    }
    return area > 0.0f ? sum / area : sum;
}
// EXPECT rather than ASSERT, so a wrong rect reports its position and size together. The slack of
// 0.01 absorbs float rounding from scaling, and `what` tells which table row failed.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}
}  // namespace

// The batcher gets the same font object the tests hold, so a test can ask the font about its atlas
// and rasterised glyphs after a build.
class UiBatchTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called here, ahead of the canvas
        // that is made with the base's help.
        UiTest::SetUp();
        font = Font::FromFile(kFont);
        batcher.SetDefaultFont(font);
        canvas = MakeCanvas();
    }
    Image* MakeImage(Component* parent, const char* name, Rect r, Color c = Color::White()) {
        auto* image = Widget(parent, name, r.x, r.y, r.width, r.height)->AddComponent<Image>();
        image->SetColor(c);
        return image;
    }
    Text* MakeText(const char* name, Rect r, const std::string& s) {
        auto* text = Widget(canvas, name, r.x, r.y, r.width, r.height)->AddComponent<Text>();
        text->SetText(s);
        return text;
    }
    // Hands back a reference, not a copy. The tests finish reading one list before they build the
    // next, and new tests should keep to that order.
    const UiDrawList& Build(int w = 800, int h = 600) { return batcher.Build(*world, w, h); }

    std::shared_ptr<Font> font;
    UiBatcher batcher;
    Canvas* canvas = nullptr;
};

// The second case draws the same widget into a frame half as wide and half as high, so (100, 50,
// 200, 80) becomes (50, 25, 100, 40). The six indices are the two triangles of one quad.
TEST_F(UiBatchTest, AnImageIsOneQuadAtItsRectScaledToTheFrame) {
    MakeImage(canvas, "Red", Rect(100, 50, 200, 80), Color::Red());
    struct Case {
        int w, h;
        Rect expected;
    } cases[] = {{800, 600, Rect(100, 50, 200, 80)}, {400, 300, Rect(50, 25, 100, 40)}};
    for (const auto& c : cases) {
        const UiDrawList& list = Build(c.w, c.h);
        // Fatal on purpose: the next line indexes the first batch, which an empty list doesn't
        // have.
        ASSERT_EQ(list.batches.size(), 1u);
        const UiBatch& b = list.batches[0];
        EXPECT_EQ(b.indexCount, 6u);
        EXPECT_EQ(b.camera, nullptr) << "an overlay canvas draws in frame pixels";
        EXPECT_EQ(b.texture.kind, UiTexture::Kind::White) << "a plain image samples no picture";
        ExpectRect(Bounds(list, b), c.expected, std::to_string(c.w));
        EXPECT_EQ(list.vertices[list.indices[0]].color, Color::Red());
    }
}

// Area alone can't tell a left half from a right half, so the rows give a centroid as well. The
// rect runs from 100 to 300 in x: half a fill from the left covers 100 to 200 and balances at 150,
// half from the right covers 200 to 300 and balances at 250.
TEST_F(UiBatchTest, FillAmountsCoverTheirShareOfTheRectFromTheOrigin) {
    auto* image = MakeImage(canvas, "Bar", Rect(100, 100, 200, 100));
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount, share;
        glm::vec2 centroid;  // of what is drawn
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.0f, 0.0f, {}},
        {Image::FillMethod::Horizontal, 0, 0.5f, 0.5f, {150, 150}},
        {Image::FillMethod::Horizontal, 1, 0.5f, 0.5f, {250, 150}},  // from the right
        {Image::FillMethod::Horizontal, 0, 1.0f, 1.0f, {200, 150}},
        {Image::FillMethod::Vertical, 0, 0.5f, 0.5f, {200, 125}},
        {Image::FillMethod::Radial360, 0, 0.0f, 0.0f, {}},
        {Image::FillMethod::Radial360, 0, 0.5f, 0.5f, {150, 150}},  // clockwise from the bottom: the left half
        {Image::FillMethod::Radial360, 0, 0.25f, 0.25f, {150, 125}},  // the lower-left quarter
        {Image::FillMethod::Radial360, 0, 1.0f, 1.0f, {200, 150}},
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        const UiDrawList& list = Build();
        const std::string what = std::to_string(static_cast<int>(c.method)) + " " + std::to_string(c.amount);
        // Has to come before the batch is read, since a zero fill leaves no batch to measure.
        if (c.share == 0.0f) {
            EXPECT_TRUE(list.batches.empty()) << what << ": an empty fill draws nothing";
            continue;
        }
        ASSERT_EQ(list.batches.size(), 1u) << what;
        // The full rect is 20000 square pixels, so a quarter fill must cover 5000, give or take 1.
        EXPECT_NEAR(Area(list, list.batches[0]), 200.0f * 100.0f * c.share, 1.0f) << what;
        glm::vec2 centroid = Centroid(list, list.batches[0]);
        EXPECT_NEAR(centroid.x, c.centroid.x, 0.5f) << what;
        EXPECT_NEAR(centroid.y, c.centroid.y, 0.5f) << what;
    }
    // Set back by hand, because the loop leaves the image on its last row, a full radial fill.
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->SetFillAmount(0.5f);
    const UiDrawList& list = Build();
    float maxU = 0.0f;
    // A half fill that squeezed the whole sprite into the smaller quad would still reach u = 1;
    // one that cuts it stops at 0.5.
    for (const auto& v : list.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f) << "the sprite is cut, not squeezed";
}

// The anchors span the bottom edge, so the size delta is added to the screen's width: 800 - 20 =
// 780. The pivot in the middle then puts the left edge at 400 - 390 = 10.
TEST_F(UiBatchTest, AStretchedAnchorSpansTheFrameAtEverySize) {
    auto* image = MakeImage(canvas, "Strip", Rect(0, 0, 0, 0));
    auto* rt = image->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({-20, 100});
    rt->SetAnchoredPosition({0, 10});
    struct Case {
        int screenW, screenH, frameW, frameH;
        Rect expected;
    } cases[] = {
        {800, 600, 800, 600, Rect(10, 10, 780, 100)},
        {1080, 1920, 1080, 1920, Rect(10, 10, 1060, 100)},
        {1080, 1920, 540, 960, Rect(5, 5, 530, 50)},  // the reference screen drawn into a smaller frame
    };
    for (const auto& c : cases) {
        // Layout follows the screen and drawing scales to the frame, so the two sizes are given
        // separately. The last row lays out 1080 - 20 = 1060 on the screen and halves it to 530
        // for a frame 540 wide.
        Screen::SetResolution(c.screenW, c.screenH);
        const UiDrawList& list = Build(c.frameW, c.frameH);
        ASSERT_EQ(list.batches.size(), 1u);
        ExpectRect(Bounds(list, list.batches[0]), c.expected, std::to_string(c.frameW));
    }
}

// The drawn colour is the image's own colour times the state's, channel by channel. Highlighted
// gives 0.75 * 1, 0.75 * 0.5, 0.75 * 1, or (0.75, 0.375, 0.75). Alpha is multiplied too, which
// makes the disabled button half transparent.
TEST_F(UiBatchTest, AWidgetsTargetGraphicIsTintedByItsState) {
    auto* image = MakeImage(canvas, "Button", Rect(100, 100, 200, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    button->colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    button->colors.pressedColor = Color(0.25f, 0.25f, 0.25f, 1.0f);
    button->colors.highlightedColor = Color(0.75f, 0.75f, 0.75f, 1.0f);
    image->SetColor(Color(1.0f, 0.5f, 1.0f, 1.0f));
    struct Case {
        const char* state;
        Selectable::SelectionState expected;
        Color color;
    } cases[] = {
        {"normal", Selectable::SelectionState::Normal, Color(1.0f, 0.5f, 1.0f, 1.0f)},
        {"highlighted", Selectable::SelectionState::Highlighted, Color(0.75f, 0.375f, 0.75f, 1.0f)},
        {"pressed", Selectable::SelectionState::Pressed, Color(0.25f, 0.125f, 0.25f, 1.0f)},
        {"disabled", Selectable::SelectionState::Disabled, Color(0.5f, 0.25f, 0.5f, 0.5f)},
    };
    for (const auto& c : cases) {
        const std::string s = c.state;
        // (200, 150) is the middle of the button and (700, 500) lies outside it. The pressed row
        // needs this move as well, since it puts the pointer over the button before the press.
        Events().PointerMove(s == "normal" ? glm::vec2(700, 500) : glm::vec2(200, 150));
        if (s == "pressed") Events().PointerDown({200, 150});
        button->SetInteractable(s != "disabled");
        // Checked apart from the colour, so a failure shows whether the state or the tint went
        // wrong.
        EXPECT_EQ(button->CurrentSelectionState(), c.expected) << s;
        const UiDrawList& list = Build();
        ASSERT_EQ(list.batches.size(), 1u);
        const Color got = list.vertices[0].color;
        EXPECT_NEAR(got.r, c.color.r, 1e-5) << s;
        EXPECT_NEAR(got.g, c.color.g, 1e-5) << s;
        EXPECT_NEAR(got.a, c.color.a, 1e-5) << s;
        // Ends the press before the next row, so the disabled state isn't tried with the pointer
        // still held down.
        if (s == "pressed") Events().PointerUp({700, 500});
    }
}

// High is made before Low, so drawing in order of creation would fail. The expected order is the
// camera's canvas first in spite of its 100, then the overlays at -1, 0 and 5.
TEST_F(UiBatchTest, CanvasesDrawSeenThroughCamerasFirstThenOverlaysBySortingOrder) {
    GameObject* camObject = world->CreateGameObject("UICamera");
    auto* camera = camObject->AddComponent<Camera>();
    Canvas* onCamera = MakeCanvas("OnCamera");
    onCamera->SetWorldCamera(camera);
    onCamera->SetRenderMode(RenderMode::ScreenSpaceCamera);
    onCamera->sortingOrder = 100;  // orders only among canvases on cameras
    Canvas* high = MakeCanvas("High");
    high->sortingOrder = 5;
    Canvas* low = MakeCanvas("Low");
    low->sortingOrder = -1;
    canvas->sortingOrder = 0;
    MakeImage(onCamera, "C", Rect(0, 0, 10, 10), Color::Green());
    MakeImage(high, "H", Rect(0, 0, 10, 10), Color::Red());
    MakeImage(low, "L", Rect(0, 0, 10, 10), Color::Blue());
    MakeImage(canvas, "First", Rect(0, 0, 10, 10), Color::Black());
    MakeImage(canvas, "Second", Rect(0, 0, 10, 10), Color::White());

    const UiDrawList& list = Build();
    // Five images make four batches, because the two on the fixture's canvas merge.
    ASSERT_EQ(list.batches.size(), 4u);
    std::vector<Color> order;
    // The first vertex of a batch is enough to tell its canvas, as the images that open the
    // batches differ in colour.
    for (const auto& b : list.batches) order.push_back(list.vertices[list.indices[b.firstIndex]].color);
    EXPECT_EQ(order, (std::vector<Color>{Color::Green(), Color::Blue(), Color::Black(), Color::Red()}));
    EXPECT_EQ(list.batches[0].camera, camera);
    EXPECT_EQ(list.batches[2].widgets, 2) << "one canvas's graphics on one texture share a batch";
    // The first quad takes indices 0 to 5 of the batch, so + 6 is where the second image begins.
    EXPECT_EQ(list.vertices[list.indices[list.batches[2].firstIndex + 6]].color, Color::White())
        << "later in the hierarchy draws later";
    // Camera-mode positions are in the world, on the plane in front of the camera.
    glm::vec3 p = list.vertices[list.indices[list.batches[0].firstIndex]].position;
    // The z of a screen point is its distance in front of the camera, which is what planeDistance
    // sets.
    EXPECT_NEAR(camera->WorldToScreenPoint(p).z, onCamera->planeDistance, 1e-3f);
}

TEST_F(UiBatchTest, SlicedSpritesKeepTheirCornersAndPreservedAspectFitsTheRect) {
    auto sprite = std::make_shared<Sprite>();
    sprite->SetTexture(std::make_shared<Texture2D>());
    // The pixel count has to match the size: 40 * 20 = 800.
    sprite->Texture()->SetPixels(40, 20, std::vector<Color>(800, Color::White()));
    sprite->SetBorder({10, 5, 10, 5});
    auto* image = MakeImage(canvas, "Panel", Rect(100, 100, 200, 200));
    image->SetSprite(sprite);
    image->type = Image::Type::Sliced;
    const UiDrawList& sliced = Build();
    ASSERT_EQ(sliced.batches.size(), 1u);
    EXPECT_EQ(sliced.batches[0].texture.kind, UiTexture::Kind::Sprite);
    // The borders cut the panel into three columns and three rows, so nine quads of six indices.
    EXPECT_EQ(sliced.batches[0].indexCount, 9u * 6u);
    // The lower-left corner quad: the border's size, the sprite's corner.
    ExpectRect(Rect::MinMax(glm::vec2(sliced.vertices[0].position), glm::vec2(sliced.vertices[2].position)),
               Rect(100, 100, 10, 5), "corner");
    // The corner ends 10 of 40 pixels across and 5 of 20 up, both 0.25. The corner keeps its pixel
    // size although the panel is stretched to 200 by 200.
    EXPECT_FLOAT_EQ(sliced.vertices[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(sliced.vertices[2].uv.y, 0.25f);

    image->type = Image::Type::Simple;
    image->preserveAspect = true;
    const UiDrawList& fitted = Build();
    // The width is the limit: 200 wide at 2:1 is 100 high. The 100 left over is split above and
    // below, so the picture starts at y = 100 + 50 = 150.
    ExpectRect(Bounds(fitted, fitted.batches[0]), Rect(100, 150, 200, 100), "a 2:1 sprite in a square");
}

// Takes three widgets in turn in one world. The toggle and the field are deactivated once checked,
// because the later checks count on positions in the list, such as the last batch or vertex 6.
TEST_F(UiBatchTest, ToggleMarksPlaceholdersCaretsAndSliderFillsFollowTheirWidgets) {
    auto* box = MakeImage(canvas, "Toggle", Rect(0, 0, 50, 50));
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    auto* mark = MakeImage(box, "Mark", Rect(10, 10, 30, 30), Color::Green());
    toggle->graphic = mark;
    // Counts vertices, not quads, so one visible mark counts as 4.
    auto countGreen = [&](const UiDrawList& list) {
        int n = 0;
        for (const auto& v : list.vertices) n += v.color == Color::Green();
        return n;
    };
    toggle->SetIsOn(false);
    EXPECT_EQ(countGreen(Build()), 0) << "an off toggle hides its mark";
    toggle->SetIsOn(true);
    EXPECT_EQ(countGreen(Build()), 4);
    toggle->gameObject()->SetActive(false);

    auto* back = MakeImage(canvas, "Field", Rect(100, 100, 300, 60));
    auto* field = back->gameObject()->AddComponent<InputField>();
    auto* shown = Widget(back, "Text", 10, 10, 280, 40)->AddComponent<Text>();
    auto* placeholder = Widget(back, "Placeholder", 10, 10, 280, 40)->AddComponent<Text>();
    placeholder->SetText("Name");
    placeholder->SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    field->textComponent = shown;
    field->placeholder = placeholder;
    field->caretColor = Color::Red();
    // The caret is looked for in the next build with no time stepped in between, so blinking is
    // taken out of the test.
    field->caretBlinkRate = 0.0f;
    // Adds up the glyph quads of one colour. A batch is judged by its first vertex and then
    // counted whole, so this holds only while a batch's text has a single colour.
    auto atlasQuads = [&](const UiDrawList& list, const Color& color) {
        int n = 0;
        for (const auto& b : list.batches)
            if (b.texture.kind == UiTexture::Kind::GlyphAtlas)
                n += list.vertices[list.indices[b.firstIndex]].color == color ? static_cast<int>(b.indexCount / 6) : 0;
        return n;
    };
    // "Name" has four letters, so four quads.
    EXPECT_EQ(atlasQuads(Build(), placeholder->GetColor()), 4) << "an empty field shows its placeholder";
    field->ActivateInputField();
    field->AppendText("Zo");
    const UiDrawList& typed = Build();
    EXPECT_EQ(atlasQuads(typed, placeholder->GetColor()), 0);
    EXPECT_EQ(atlasQuads(typed, shown->GetColor()), 2);
    // The caret is drawn after the text and samples no glyphs, so it ends up in a batch of its own
    // at the back of the list.
    const UiBatch& caret = typed.batches.back();
    EXPECT_EQ(typed.vertices[typed.indices[caret.firstIndex]].color, Color::Red()) << "the focused field's caret";
    Rect caretRect = Bounds(typed, caret);
    // The text starts 10 inside a field that stands at x = 100, so a caret at 110 or less would
    // sit before the typed characters.
    EXPECT_GT(caretRect.x, 110.0f) << "after the typed characters";
    field->DeactivateInputField();
    // With the caret gone the text's batch is last again.
    EXPECT_NE(Build().batches.back().texture.kind, UiTexture::Kind::White) << "no caret without focus";
    back->gameObject()->SetActive(false);

    auto* track = MakeImage(canvas, "Slider", Rect(0, 0, 400, 20));
    auto* slider = track->gameObject()->AddComponent<Slider>();
    auto* fill = MakeImage(track, "Fill", Rect(0, 0, 0, 0), Color::Blue());
    auto* frt = fill->GetRectTransform();
    // Anchored corner to corner with no size delta, the fill alone would cover the whole track.
    // The slider's value shortens it to half of 400, which is 200.
    frt->SetAnchorMin({0, 0});
    frt->SetAnchorMax({1, 1});
    frt->SetSizeDelta({0, 0});
    slider->fillRect = frt;
    slider->SetValue(0.5f);
    const UiDrawList& list = Build();
    ASSERT_EQ(list.batches.size(), 1u);
    // The track's quad takes vertices 0 to 3 and the fill's starts at 4. Its third vertex is the
    // corner opposite its first, so it lies on the right edge.
    EXPECT_NEAR(list.vertices[4 + 2].position.x, 200.0f, 1e-3f) << "the fill ends at the value";
}

TEST_F(UiBatchTest, TextGlyphsSitInsideTheRectAndALongerStringIsWider) {
    auto* text = MakeText("Label", Rect(100, 100, 600, 100), "Zo\xC3\xAB");
    text->fontSize = 40;
    // Measures the label and checks its edges on the way. The ASSERT macros return without a value
    // and can't be used in a lambda that returns one, hence EXPECT for the batch count.
    auto width = [&]() {
        const UiDrawList& list = Build();
        EXPECT_EQ(list.batches.size(), 1u);
        Rect r = Bounds(list, list.batches[0]);
        EXPECT_GE(r.XMin(), 100.0f);
        EXPECT_LE(r.XMax(), 700.0f);
        EXPECT_GE(r.YMin(), 100.0f);
        EXPECT_LE(r.YMax(), 200.0f);
        EXPECT_GT(r.height, 20.0f) << "glyphs about the font's size";
        return r.width;
    };
    const float shortWidth = width();
    text->SetText("Zo\xC3\xAB Zo\xC3\xAB");
    // Two words and a space should come to more than twice one word, so 1.8 is a loose lower
    // bound.
    EXPECT_GT(width(), shortWidth * 1.8f);
    // The string is four bytes but three characters, the last of them two bytes long. Upper-casing
    // has to treat those two as one character to end with three glyphs.
    text->SetText(ToUpperInvariant("Zo\xC3\xAB"));
    EXPECT_EQ(Build().batches[0].indexCount, 3u * 6u) << "\"ZO\xC3\x8B\": three glyphs";
}

TEST_F(UiBatchTest, AlignmentAndWrappingPlaceLinesInTheRect) {
    auto* text = MakeText("Label", Rect(0, 0, 300, 400), "one two three four five six");
    text->fontSize = 40;
    // An edge flag that is false means the edge isn't checked, not that the glyphs must stay away
    // from it. The margins leave room for the blank space around glyphs: within 10 of the sides at
    // 0 and 300, within 20 of the bottom at 0 and the top at 400.
    struct Case {
        TextAnchor alignment;
        HorizontalWrapMode wrap;
        bool left, right, top, bottom;  // edges the glyphs keep to
        bool oneLine;
    } cases[] = {
        {TextAnchor::UpperLeft, HorizontalWrapMode::Wrap, true, false, true, false, false},
        {TextAnchor::LowerRight, HorizontalWrapMode::Wrap, false, true, false, true, false},
        {TextAnchor::UpperLeft, HorizontalWrapMode::Overflow, true, false, true, false, true},
    };
    for (const auto& c : cases) {
        text->alignment = c.alignment;
        text->horizontalOverflow = c.wrap;
        const UiDrawList& list = Build();
        Rect r = Bounds(list, list.batches[0]);
        const std::string what = std::to_string(static_cast<int>(c.alignment)) + "/" + std::to_string(static_cast<int>(c.wrap));
        if (c.left) {
            EXPECT_LT(r.XMin(), 10.0f) << what;
        }
        if (c.right) {
            EXPECT_GT(r.XMax(), 290.0f) << what;
        }
        if (c.top) {
            EXPECT_GT(r.YMax(), 380.0f) << what;
        }
        if (c.bottom) {
            EXPECT_LT(r.YMin(), 20.0f) << what;
        }
        if (c.oneLine) {
            EXPECT_GT(r.width, 300.0f) << what << ": overflowing runs past the rect";
        } else {
            EXPECT_LE(r.width, 300.0f) << what;
            EXPECT_GT(r.height, 60.0f) << what << ": wrapped onto more than one line of 40";
        }
    }
}

TEST_F(UiBatchTest, CharactersTheFontLacksShowTheMissingMarkWithOneWarningEach) {
    // The space after \xAD in the last string is needed: a hex escape swallows the hex digits that
    // follow it, and "b" is one.
    struct Case {
        const char* text;
        bool missing;
    } cases[] = {{"Zo\xC3\xAB", false}, {"ZO\xC3\x8B", false}, {"\xE4\xB8\xAD", true}, {"a\xE4\xB8\xAD b", true}};
    for (const auto& c : cases) {
        std::vector<Font::ShapedGlyph> glyphs;
        font->Shape(Utf8Decode(c.text), 32, glyphs);
        bool anyMissing = false;
        // Glyph 0 is the slot a TrueType font keeps for characters it lacks, so a single zero
        // marks the string as missing something.
        for (const auto& g : glyphs) anyMissing |= g.glyph == 0;
        EXPECT_EQ(anyMissing, c.missing) << c.text;
    }
    // Laid out, the mark is drawn and named once however often it shows.
    MakeText("A", Rect(0, 0, 400, 100), "\xE4\xB8\xAD");
    MakeText("B", Rect(0, 200, 400, 100), "x\xE4\xB8\xAD\xE4\xB8\xAD");
    const UiDrawList& list = Build();
    ASSERT_FALSE(list.batches.empty());
    // One mark in A, then an x and two marks in B: four quads. They share a batch because both
    // labels draw from the same atlas.
    EXPECT_EQ(list.batches[0].indexCount, 4u * 6u) << "the missing-glyph mark is drawn for each";
    // By now the character has been shaped twice in the loop and laid out three times in the
    // labels, and still there is one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "U+4E2D"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "DejaVuSans.ttf"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "U+00EB"), 0);
}

TEST_F(UiBatchTest, ASecondFrameWithTheSameTextLaysNothingOut) {
    auto* text = MakeText("Label", Rect(0, 0, 400, 100), "Score 07");
    EXPECT_EQ(Build().textLayouts, 1);
    // Read after the first build, when the label's glyphs are already in the atlas.
    const auto rasterised = font->RasterisedCount();
    // Takes the place of an upload. Without it the atlas would still be dirty from the first build
    // and the check below would show nothing.
    font->Atlas().ClearDirty();
    const UiDrawList& again = Build();
    EXPECT_EQ(again.textLayouts, 0);
    EXPECT_EQ(font->RasterisedCount(), rasterised);
    EXPECT_FALSE(font->Atlas().Dirty()) << "nothing new to upload";
    // Eight characters, but the space draws no quad.
    EXPECT_EQ(again.batches[0].indexCount, 7u * 6u);
    // The changes pile up on one label in this order. Each must cost one layout in the next build
    // and none in the build after, which shows that the new settings were remembered.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"string", [&] { text->SetText("Score 08"); }},
        {"size", [&] { text->fontSize = 20; }},
        {"rect", [&] { text->GetRectTransform()->SetSizeDelta({300, 100}); }},
        {"alignment", [&] { text->alignment = TextAnchor::MiddleCenter; }},
    };
    for (const auto& c : changes) {
        c.apply();
        EXPECT_EQ(Build().textLayouts, 1) << c.what;
        EXPECT_EQ(Build().textLayouts, 0) << c.what;
    }
    text->SetColor(Color::Red());
    EXPECT_EQ(Build().textLayouts, 0) << "a colour is no layout";
}

TEST_F(UiBatchTest, AHundredThousandCharactersLayOutWithinTheirRect) {
    std::string huge;
    for (int i = 0; i < 10000; ++i) huge += "abcdefghi ";
    ASSERT_EQ(huge.size(), 100000u);
    TextLayoutSettings s;
    // At size 20 a rect 200 high has room for at most ten lines, so a truncated layout must stop
    // early instead of making quads for the whole string.
    s.rect = Rect(0, 0, 400, 200);
    s.fontSize = 20;
    TextLayout truncated = LayOutText(*font, huge, s);
    EXPECT_LE(truncated.lineCount, 10) << "only the lines that fit";
    EXPECT_LT(truncated.quads.size(), 1000u);
    // Nothing is cut now: 10000 repeats of nine letters make the 90000 quads expected below.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout all = LayOutText(*font, huge, s);
    EXPECT_EQ(all.quads.size(), 90000u) << "every letter, the spaces blank";
    EXPECT_EQ(font->Atlas().Height(), GlyphAtlas::kStartSide) << "nine letters take nine atlas slots, not more";
}

TEST_F(UiBatchTest, FontsAndSpritesThatDoNotLoadAreContentErrorsNamingTheFile) {
    WriteContent({{"fonts/bad.ttf", "not a font"},
                  {"sprites/bad.png", "not a picture"},
                  {"assets/ui.json", R"({"fonts": {"Sans": {"file": "fonts/good.ttf"}}})"}});
    std::filesystem::copy_file(kFont, contentDir / "fonts/good.ttf");
    std::filesystem::copy_file(LANTERN_CONTENT_DIR "/sprites/ring.png", contentDir / "sprites/ring.png");
    // A good catalogue is opened first, so the failures below come from the changed entry and not
    // from the setup.
    world->Assets().Open(contentDir);
    EXPECT_TRUE(world->Assets().Find<Font>("Sans"));
    // `named` is a piece of text the error has to contain. In the last row the border takes 40
    // from the left and 40 from the right, 80 in all, while the ring is 64 pixels wide.
    struct Case {
        const char* assets;
        const char* named;
    } cases[] = {
        {R"({"fonts": {"Sans": {"file": "fonts/bad.ttf"}}})", "fonts/bad.ttf"},
        {R"({"fonts": {"Sans": {"file": "fonts/none.ttf"}}})", "fonts/none.ttf"},
        {R"({"fonts": {"Sans": {"file": "../good.ttf"}}})", "../good.ttf"},
        {R"({"sprites": {"S": {"file": "sprites/bad.png"}}})", "sprites/bad.png"},
        {R"({"sprites": {"S": {"file": "sprites/ring.png", "width": 4}}})", "\"file\""},
        {R"({"sprites": {"S": {"file": "sprites/ring.png", "border": [40, 0, 40, 0]}}})", "border"},
    };
    for (const auto& c : cases) {
        // Overwrites the same file, so the entry from the row before is gone.
        WriteContent({{"assets/ui.json", c.assets}});
        try {
            World other;  // each read with its own catalogue
            other.Assets().Open(contentDir);
            // Reached only when Open doesn't throw. An exception of another type isn't caught here
            // and fails the test by itself.
            ADD_FAILURE() << c.assets << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    // The same sprite with borders that fit, 8 + 8 = 16 of 64, must load after the failed
    // attempts.
    WriteContent({{"assets/ui.json", R"({"sprites": {"Ring": {"file": "sprites/ring.png", "border": [8, 8, 8, 8]}}})"}});
    World other;
    other.Assets().Open(contentDir);
    auto ring = other.Assets().Find<Sprite>("Ring");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->Texture()->Width(), 64);
    EXPECT_TRUE(ring->Texture()->IsReadable());
    EXPECT_EQ(ring->Texture()->GetPixel(32, 32).a, 0.0f) << "the ring's hole";
    EXPECT_EQ(ring->Texture()->GetPixel(32, 2).a, 1.0f) << "the ring, at the bottom row";
    EXPECT_EQ(ring->Border(), glm::vec4(8, 8, 8, 8));
}

// Takes one atlas through its life: a small write, growth that keeps the pixels, then a reset that
// clears them. The steps build on each other, and `first` is kept so its old place can be looked
// up after both.
TEST(GlyphAtlasTest, AFullAtlasGrowsTallerThenStartsAfreshAtItsLargest) {
    GlyphAtlas atlas;
    atlas.ClearDirty();
    GlyphAtlas::Slot first;
    ASSERT_TRUE(atlas.Allocate(100, 100, first));
    const std::uint8_t ink[4] = {9, 9, 9, 9};
    // Writes two rows of two bytes into the corner of a slot 100 high, so the dirty range can be
    // told apart from the slot's own rows.
    atlas.Write(GlyphAtlas::Slot{first.x, first.y, 2, 2}, ink, 2);
    EXPECT_TRUE(atlas.Dirty());
    EXPECT_EQ(atlas.DirtyTop(), first.y);
    EXPECT_EQ(atlas.DirtyBottom(), first.y + 2) << "only the written rows go up again";
    // 101-pixel cells: five to a row of 512, so the 26th cell needs a sixth shelf.
    GlyphAtlas::Slot s;
    // With the first slot this makes 26, as i runs from 1 to 25. Five shelves end at row 505 and a
    // sixth would end at 606, so the height has to double.
    for (int i = 1; i < 26; ++i) ASSERT_TRUE(atlas.Allocate(100, 100, s));
    EXPECT_EQ(atlas.Height(), 2 * GlyphAtlas::kStartSide);
    EXPECT_TRUE(atlas.SizeChanged());
    EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(first.y) * atlas.Width() + first.x], 9) << "kept while growing";
    // The generation stays put while the atlas grows, since the slots handed out so far still hold
    // their pixels.
    EXPECT_EQ(atlas.Generation(), 0u);
    while (atlas.Generation() == 0) ASSERT_TRUE(atlas.Allocate(100, 100, s));
    EXPECT_EQ(atlas.Height(), GlyphAtlas::kMaxSide);
    // The loop stops at the request that caused the reset, so s is the first slot of the new
    // generation.
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0) << "a reset starts at the top again";
    // The ink written at the start must be gone, or old glyphs would show through in reused slots.
    EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(first.y) * atlas.Width() + first.x], 0);
    EXPECT_FALSE(atlas.Allocate(GlyphAtlas::kStartSide, 10, s)) << "wider than the atlas can ever be";
}
