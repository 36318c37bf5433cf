/*
 * Checks how anchors, pivot, size and offset turn into places on the screen, and that the way back
 * gives the same numbers. Values are set through the rect transform and read from the plain
 * transform, or the other way round, because the two must agree at any moment. Screen points are
 * mapped through overlay and camera canvases alike, and the last test changes the resolution and
 * reads positions at once, with no frame in between.
 */
#include "support/UiFixture.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

class RectTransformTest : public testing_support::UiTest {};

namespace {
// Allows a thousandth of a pixel for rounding; the text names the case when one table drives many
// checks.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what = {}) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}
}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    Canvas* canvas = MakeCanvas();
    ExpectRect(canvas->GetComponent<RectTransform>()->WorldRect(), 0, 0, 800, 600, "the canvas covers the screen");
    GameObject* panel = Widget(canvas, "Panel", 100, 50, 200, 100);  // (100, 50) to (300, 150)
    // The size is the span between the anchors plus the size given; the pivot sits at the anchor
    // point plus the position. For the upper-right corner the anchor is (300, 150), the pivot goes
    // to (295, 145), and taking off 30 x 20 gives (265, 125). With margins, 200 - 20 leaves a
    // width of 180, centred on x = 200, so it starts at 110.
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect world;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {190, 95, 20, 10}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 180, 90}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 20}, {265, 125, 30, 20}},
        {"across the middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 40}, {100, 90, 200, 40}},
    };
    for (const auto& c : cases) {
        GameObject* g = world->CreateGameObject(c.what);
        g->transform()->SetParent(panel->transform(), false);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.size);
        rt->SetAnchoredPosition(c.position);
        ExpectRect(rt->WorldRect(), c.world.x, c.world.y, c.world.width, c.world.height, c.what);
        // For the centred case this is 190 + 0.5 * 20 = 200 across and 95 + 0.5 * 10 = 100 up.
        glm::vec3 pivotAt = g->transform()->Position();
        EXPECT_NEAR(pivotAt.x, c.world.x + c.pivot.x * c.world.width, 1e-3) << c.what << ": the transform sits on the pivot";
        EXPECT_NEAR(pivotAt.y, c.world.y + c.pivot.y * c.world.height, 1e-3) << c.what;
    }
}

TEST_F(RectTransformTest, TheTransformAndTheAnchoredPositionStayInStep) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = Widget(canvas, "Panel", 100, 100, 200, 200);
    auto* panelRect = panel->GetComponent<RectTransform>();
    GameObject* badge = world->CreateGameObject("Badge");
    badge->transform()->SetParent(panel->transform(), false);
    auto* rt = badge->AddComponent<RectTransform>();
    // Both anchors on one corner make the anchored position a plain offset from it. The panel's
    // upper-right corner is at (300, 300), so (-10, -10) lands on (290, 290).
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetAnchoredPosition({-10, -10});
    EXPECT_EQ(badge->transform()->Position(), glm::vec3(290, 290, 0)) << "overlay positions are screen pixels";

    badge->transform()->SetPosition({250, 260, 0});  // code moves the transform itself
    // The offset is worked back from the new place: (250, 260) less the corner (300, 300).
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(-50, -40));

    // The panel grows from its lower-left corner, so the upper-right one moves to (400, 400). The
    // offset stays and the badge moves with the corner, to (350, 360).
    panelRect->SetSizeDelta({300, 300});  // the corner the badge hangs on moves
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(-50, -40));
    EXPECT_EQ(badge->transform()->Position(), glm::vec3(350, 360, 0));

    GameObject* other = Widget(canvas, "Other", 500, 300, 100, 100);
    // The new parent's corner is (600, 400), and the same offset from it gives (550, 360).
    badge->transform()->SetParent(other->transform(), false);  // keeps the layout: hangs on the new corner
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(-50, -40));
    EXPECT_EQ(badge->transform()->Position(), glm::vec3(550, 360, 0));
    // Here the place is kept and the offset gives way: (550, 360) less the panel's corner (400,
    // 400) is (150, -40).
    badge->transform()->SetParent(panel->transform(), true);  // keeps the place on the screen
    EXPECT_EQ(badge->transform()->Position(), glm::vec3(550, 360, 0));
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(150, -40));
}

TEST_F(RectTransformTest, ScreenPointsMapToLocalPointsOnOverlayAndCameraCanvases) {
    for (bool throughCamera : {false, true}) {
        SCOPED_TRACE(throughCamera ? "camera canvas" : "overlay canvas");
        Canvas* canvas = MakeCanvas(throughCamera ? "CameraCanvas" : "Overlay");
        Camera* cam = nullptr;
        if (throughCamera) {
            GameObject* camObject = world->CreateGameObject("UICamera");
            // A camera that is both moved and turned makes sure the mapping really goes through
            // its view; one at the origin could hide a missing step.
            camObject->transform()->SetPosition({5, -3, 2});
            camObject->transform()->SetRotation(Quat::Euler(10, 30, 0));
            cam = camObject->AddComponent<Camera>();
            canvas->planeDistance = 10;
            canvas->SetWorldCamera(cam);
            canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        }
        // The overlay pass expects null here, which is also what the utility calls below take as
        // the camera for overlay canvases.
        EXPECT_EQ(canvas->EventCamera(), cam);
        auto* rt = Widget(canvas, "Box", 100, 100, 200, 100)->GetComponent<RectTransform>();
        EXPECT_EQ(rt->EventCamera(), cam);

        glm::vec2 local;
        // Local points are measured from the pivot, here the box's lower-left corner at (100,
        // 100), so the pixel (200, 150) becomes (100, 50).
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {200, 150}, cam, local));
        EXPECT_NEAR(local.x, 100, 1e-2);
        EXPECT_NEAR(local.y, 50, 1e-2);
        // The box shows where its pixels say, whatever the canvas's placement.
        auto corners = rt->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so checking these two fixes the whole box on
        // the screen.
        glm::vec2 lowerLeft = RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
        glm::vec2 upperRight = RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
        EXPECT_NEAR(lowerLeft.x, 100, 1e-2);
        EXPECT_NEAR(lowerLeft.y, 100, 1e-2);
        EXPECT_NEAR(upperRight.x, 300, 1e-2);
        EXPECT_NEAR(upperRight.y, 200, 1e-2);
        // One pixel inside the far corner, then one pixel beyond the right edge.
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {299, 199}, cam));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {301, 150}, cam));

        rt->transform()->SetLocalRotation(Quat::Euler(0, 90, 0));  // edge-on: no point of the plane is under a pixel
        // Overlay points look straight along z, parallel to the turned plane, so they never meet
        // it. Rays through a perspective camera spread out and may still hit, so that pass makes
        // no claim.
        if (!throughCamera) {
            EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {200, 150}, cam, local));
        }
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(RectTransformTest, PixelAdjustedRectSnapsToWholePixelsOnlyOnPixelPerfectCanvases) {
    Canvas* canvas = MakeCanvas();
    auto* rt = Widget(canvas, "Arrow", 10.3f, 20.6f, 50.4f, 10.2f)->GetComponent<RectTransform>();
    // The rectangle is given relative to the pivot, so it starts at zero and not at (10.3, 20.6).
    ExpectRect(rt->PixelAdjustedRect(), 0, 0, 50.4f, 10.2f);
    // The far edges at 60.7 and 30.8 round to 61 and 31, the near ones to 10 and 21. Less the
    // pivot, that gives -0.3 and 0.4, with a size of 51 by 10. Rounding edges instead of the size
    // is why the width grows while the height shrinks.
    canvas->pixelPerfect = true;
    // Edges at x 10 and 61, y 21 and 31, seen from the pivot at (10.3, 20.6).
    ExpectRect(rt->PixelAdjustedRect(), -0.3f, 0.4f, 51, 10);
}

TEST_F(RectTransformTest, AnchoredChildrenFollowTheScreenTheMomentItsSizeChanges) {
    // Game code reads transforms, not layouts: the positions must be right
    // without anything asking the rect transforms first.
    Canvas* canvas = MakeCanvas();
    GameObject* area = world->CreateGameObject("Area");
    area->transform()->SetParent(canvas->transform(), false);
    auto* areaRect = area->AddComponent<RectTransform>();
    areaRect->SetAnchorMin({0, 0});
    areaRect->SetAnchorMax({1, 1});
    areaRect->SetSizeDelta({-20, -20});  // 10 pixels in from every edge
    // Makes a child of no size hung on a single point of the area, so its transform stands exactly
    // at that point plus the offset.
    auto anchored = [&](const char* name, glm::vec2 anchor, glm::vec2 offset) {
        GameObject* g = world->CreateGameObject(name);
        g->transform()->SetParent(area->transform(), false);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition(offset);
        return g;
    };
    GameObject* lowerLeft = anchored("LowerLeft", {0, 0}, {40, 160});
    GameObject* upperRight = anchored("UpperRight", {1, 1}, {-40, -320});
    GameObject* centre = anchored("Centre", {0.5f, 0.5f}, {5, -5});
    GameObject* moved = anchored("MovedByCode", {1, 0}, {0, 0});
    // At 800 x 600 the area's lower-right corner is (790, 10). The offset (-100, 50) is never set
    // as such; it has to be derived from this move and then survive the resolution changes.
    moved->transform()->SetPosition({690, 60, 0});  // 100 left of and 50 above its corner
    GameObject* hidden = anchored("Hidden", {1, 1}, {-1, -1});
    // Switched off for the whole test, yet its transform has to follow as well.
    hidden->SetActive(false);

    struct Case {
        int width, height;
        bool canvasOffDuringChange;
    } cases[] = {{1080, 1920, false}, {1920, 1080, false}, {600, 800, true}, {1920, 1080, false}};
    // The resolutions run on from each other, so an error left by one change would show up in the
    // next.
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        if (c.canvasOffDuringChange) canvas->SetEnabled(false);
        Screen::SetResolution(c.width, c.height);
        // The canvas missed the change while it was off, so enabling it has to bring the children
        // up to date.
        if (c.canvasOffDuringChange) canvas->SetEnabled(true);
        // The corners of the area, 10 pixels inside the screen. At 1080 x 1920 hi is (1070, 1910),
        // which puts UpperRight at (1030, 1590) and MovedByCode at (970, 60).
        const glm::vec2 lo{10, 10}, hi{c.width - 10.0f, c.height - 10.0f};
        struct Expect {
            GameObject* object;
            glm::vec2 at;
        } expects[] = {
            {lowerLeft, lo + glm::vec2(40, 160)},
            {upperRight, hi + glm::vec2(-40, -320)},
            {centre, (lo + hi) * 0.5f + glm::vec2(5, -5)},
            {moved, glm::vec2(hi.x, lo.y) + glm::vec2(-100, 50)},
            {hidden, hi - glm::vec2(1, 1)},
        };
        for (const auto& e : expects) {
            // Reads the plain transform and asks no rect transform first, so a layout put off
            // until someone queries it would fail here.
            glm::vec3 p = e.object->transform()->Position();
            EXPECT_NEAR(p.x, e.at.x, 1e-3) << what << ": " << e.object->Name();
            EXPECT_NEAR(p.y, e.at.y, 1e-3) << what << ": " << e.object->Name();
        }
    }
}
