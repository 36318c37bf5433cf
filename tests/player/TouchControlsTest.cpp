/*
 * Sends pointer presses, moves and releases to two on-screen controls and checks the directions
 * they report. The joystick tests compare the finger's offset from the background's centre with
 * the direction, the knob's place and the list of raised change events. The look-area tests run
 * frames between pointer events, because UIInputMapper measures motion from one frame to the next.
 * The lists filled by the listeners collect across a test and are cleared wherever a count or an
 * exact sequence matters.
 */
#include "support/TouchFixture.h"

#include "engine/core/AnimationCurve.h"
#include "game/player/Joystick.h"
#include "game/player/UIInputMapper.h"

#include <cmath>
#include <vector>

using testing_support::TouchTest;

namespace {
// Tolerance for direction components, which lie between -1 and 1. Knob positions run to about 67
// pixels and are compared with a coarser 0.001.
constexpr float kEps = 1e-4f;
}

// A touch area over the lower-left 400 x 400 pixels; the stick's 200 x 200
// background is centred at (200, 200) with the knob under it.
class JoystickTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        area = Widget(canvas->gameObject(), "StickArea", {0, 0}, {400, 400}, {0, 0}, true)->gameObject();
        area->SetActive(false);  // woken once the fields are in
        stick = area->AddComponent<Joystick>();
        background = Widget(area, "Background", {200, 200}, {200, 200}, {0.5f, 0.5f});
        handle = Widget(background->gameObject(), "Handle", {0, 0}, {60, 60}, {0.5f, 0.5f});
        // Both anchors sit in the middle of the background, so an anchored position of (0, 0)
        // means a centred knob. The checks after a release rely on this.
        handle->SetAnchorMin({0.5f, 0.5f});
        handle->SetAnchorMax({0.5f, 0.5f});
        stick->joystickBackground = background;
        stick->joystickHandle = handle;
        // Subscribed while the area is still inactive, so raised also catches anything sent during
        // waking.
        stick->onJoyStickChange.Subscribe(this, [this](glm::vec2 d) { raised.push_back(d); });
    }
    void Wake() {
        area->SetActive(true);
        Frames(1);
    }

    engine::GameObject* area = nullptr;
    Joystick* stick = nullptr;
    engine::RectTransform* background = nullptr;
    engine::RectTransform* handle = nullptr;
    std::vector<glm::vec2> raised;
};

TEST_F(JoystickTest, DraggingGivesADirectionOfAtMostOneAndPlacesTheKnobAThirdOut) {
    Wake();
    // The background's half width is 100 pixels, so 50 pixels right of the centre gives 0.5 and 60
    // down gives -0.6. 300 to the right would be 3 and is cut to 1. The corner is (1, 1) with
    // length 1.414, so each part becomes 0.7071.
    struct Case {
        glm::vec2 to;
        glm::vec2 direction;
    } cases[] = {
        {{250, 200}, {0.5f, 0.0f}},
        {{200, 140}, {0.0f, -0.6f}},
        {{500, 200}, {1.0f, 0.0f}},                // beyond the edge: a unit direction
        {{300, 300}, {0.70710678f, 0.70710678f}},  // the corner, normalised
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.to.x << "," << c.to.y);
        raised.clear();
        // The press is exactly on the centre and gives a zero direction; the move then supplies
        // the whole offset.
        input->PointerDown({200, 200});
        input->PointerMove(c.to);
        EXPECT_NEAR(stick->Horizontal(), c.direction.x, kEps);
        EXPECT_NEAR(stick->Vertical(), c.direction.y, kEps);
        // The knob travels a third of the background's width for a full direction: 200 / 3 is
        // about 66.7 pixels, so a direction of 0.5 puts it at 33.3.
        EXPECT_NEAR(handle->AnchoredPosition().x, c.direction.x * 200 / 3.0f, 1e-3f);
        EXPECT_NEAR(handle->AnchoredPosition().y, c.direction.y * 200 / 3.0f, 1e-3f);
        ASSERT_EQ(raised.size(), 2u) << "the press step and the drag step";
        EXPECT_NEAR(raised.back().x, c.direction.x, kEps);

        input->PointerUp(c.to);
        EXPECT_EQ(stick->InputDirection(), glm::vec2(0.0f));
        EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(0.0f)) << "release centres the knob";
        // Releasing raises a further event with a zero direction, so a listener that only follows
        // the events also learns that the stick was let go.
        EXPECT_EQ(raised.back(), glm::vec2(0.0f));
    }
}

TEST_F(JoystickTest, HidingTheStickReleasesIt) {
    Wake();
    input->PointerDown({200, 200});
    input->PointerMove({260, 200});
    ASSERT_GT(stick->Horizontal(), 0.5f);
    // Cleared after the drag so that the list shows what hiding alone raises: one event, carrying
    // zero. No pointer release is sent in this test.
    raised.clear();
    area->SetActive(false);
    EXPECT_EQ(stick->InputDirection(), glm::vec2(0.0f));
    EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(0.0f));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], glm::vec2(0.0f));
}

TEST_F(JoystickTest, AVariableStickMovesItsBackgroundToThePress) {
    stick->isVariable = true;
    Wake();
    // The press is far from the background's original centre at (200, 200). Measured from there it
    // would give a clear direction; zero shows that the background moved before the offset was
    // taken.
    input->PointerDown({120, 330});
    EXPECT_NEAR(background->transform()->Position().x, 120, 1e-3f);
    EXPECT_NEAR(background->transform()->Position().y, 330, 1e-3f);
    EXPECT_EQ(stick->InputDirection(), glm::vec2(0.0f)) << "the press is the new centre";
    // 50 pixels from the new centre over the half width of 100 gives 0.5.
    input->PointerMove({170, 330});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, kEps);
}

TEST_F(JoystickTest, ABackgroundWithoutAreaReadsZeroNotNaN) {
    // One side zero, then the other, then both. With {0, 200} the vertical part alone could still
    // be worked out as 50 / 100 = 0.5, but the whole direction is expected to be zero as soon as
    // either side has no length.
    const glm::vec2 sizes[] = {{0, 200}, {200, 0}, {0, 0}};
    for (glm::vec2 size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        background->SetSizeDelta(size);
        // Only the first pass wakes the stick, after its size has been set. Later passes change
        // the size of a stick that is already running.
        if (!area->ActiveSelf()) Wake();
        raised.clear();
        input->PointerDown({200, 200});
        input->PointerMove({260, 250});
        EXPECT_EQ(stick->InputDirection(), glm::vec2(0.0f));
        ASSERT_FALSE(raised.empty());
        EXPECT_FALSE(std::isnan(raised.back().x) || std::isnan(raised.back().y));
        EXPECT_FALSE(std::isnan(handle->AnchoredPosition().x) || std::isnan(handle->AnchoredPosition().y));
        input->PointerUp({260, 250});
    }
}

TEST_F(JoystickTest, DigitalModeHasADeadZoneAndRampsInOverTheCurve) {
    stick->clampedInput = true;
    // The curve rises from 0 to 1 over 0.05 s. One frame of 1/60 s therefore reaches a third of
    // it, since 0.01667 / 0.05 = 0.333.
    stick->startInput = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.05f, 1.0f);
    Wake();

    // 0.15 is inside the 0.2 dead zone: zero, and still raised.
    input->PointerDown({200, 200});
    // 15 pixels over the half width of 100 is a deflection of 0.15. The reported direction is
    // zero, while the knob is placed from the undamped value.
    input->PointerMove({215, 200});
    EXPECT_EQ(stick->InputDirection(), glm::vec2(0.0f));
    EXPECT_EQ(raised.back(), glm::vec2(0.0f));
    EXPECT_NEAR(handle->AnchoredPosition().x, 0.15f * 200 / 3.0f, 1e-3f) << "the knob still follows the finger";
    input->PointerUp({215, 200});

    // 0.5: the unit direction times the ramp, seconds counted per drag step
    // from the press (a frame of 1/60 s each).
    input->PointerDown({200, 200});
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f};  // 1/60, 2/60, then past the last key at 0.05
    float x = 250;
    for (float factor : expected) {
        Frames(1);
        // The two positions are deflections of 0.5 and 0.51, both outside the dead zone and both
        // turned into a full unit direction. The changing result is therefore due to the ramp
        // alone.
        x = x == 250 ? 251 : 250;  // a move each frame, so each frame makes one drag step
        input->PointerMove({x, 200});
        EXPECT_NEAR(stick->Horizontal(), factor, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), 0.0f, kEps);
    }
    input->PointerUp({x, 200});
}

TEST_F(JoystickTest, DigitalModeWithAKeylessCurveAppliesNoRamp) {
    stick->clampedInput = true;
    // A curve without keys has no value to scale by. The expected -1 comes from a deflection of
    // only -0.5, so digital mode still gives the unit direction, and at once, with no frame run.
    stick->startInput = engine::AnimationCurve();
    Wake();
    input->PointerDown({200, 200});
    input->PointerMove({200, 150});
    EXPECT_NEAR(stick->Vertical(), -1.0f, kEps);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, kEps);
}

// A camera-look area over the right half of the screen.
class UIInputMapperTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        area = Widget(canvas->gameObject(), "LookArea", {400, 0}, {400, 600}, {0, 0}, true)->gameObject();
        mapper = area->AddComponent<UIInputMapper>();
        // The area is active from the start, so the mapper is already running when these listeners
        // are added. Both lists hold only what happens from here on.
        mapper->OnPointerStateChange.AddListener([this](bool held) { holds.push_back(held); });
        mapper->onActiveStateChange.AddListener([this](bool on) { actives.push_back(on); });
    }

    engine::GameObject* area = nullptr;
    UIInputMapper* mapper = nullptr;
    std::vector<bool> holds, actives;
};

TEST_F(UIInputMapperTest, AHoldReportsEachFramesMotionAsADirection) {
    // The hold is announced by the press itself, before any frame has run; the direction follows
    // only with the next frame.
    input->PointerDown({500, 300});
    EXPECT_EQ(holds, std::vector<bool>{true});
    Frames(1);
    // Before any hold the last position is the origin.
    EXPECT_NEAR(mapper->InputVector().x, 500 / std::sqrt(500.0f * 500 + 300 * 300), kEps);
    // The finger has not moved since the previous frame, so the difference is zero even though the
    // hold goes on.
    Frames(1);
    EXPECT_EQ(mapper->InputVector(), glm::vec2(0.0f)) << "held still";
    input->PointerMove({503, 300});
    Frames(1);
    EXPECT_EQ(mapper->InputVector(), glm::vec2(1.0f, 0.0f)) << "3 pixels right";
    // The field keeps the raw motion in pixels, while InputVector() returns it scaled to length 1.
    EXPECT_EQ(mapper->inputVector, glm::vec2(3.0f, 0.0f));

    input->PointerUp({503, 300});
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_EQ(mapper->InputVector(), glm::vec2(0.0f));

    // The next hold's first frame measures from where the last one ended.
    input->PointerDown({503, 200});
    Frames(1);
    EXPECT_NEAR(mapper->InputVector().y, -1.0f, kEps);
}

TEST_F(UIInputMapperTest, LeavingTheAreaEndsTheHoldOnlyWhenAsked) {
    for (bool stopOnExit : {false, true}) {
        SCOPED_TRACE(stopOnExit);
        mapper->stopInputOnExit = stopOnExit;
        holds.clear();
        input->PointerDown({500, 300});
        // x = 100 is left of the area, which begins at x = 400, while the pointer stays down.
        // Without stopInputOnExit the hold lasts until the release at the end of the pass.
        input->PointerMove({100, 300});  // off the area
        EXPECT_EQ(mapper->startRecording, !stopOnExit);
        EXPECT_EQ(holds, stopOnExit ? (std::vector<bool>{true, false}) : std::vector<bool>{true});
        input->PointerUp({100, 300});
    }
}

TEST_F(UIInputMapperTest, SwitchingOffAndOnIsAnnouncedAndAReleaseMissedMeanwhileEndsTheHold) {
    struct Case {
        // Whether the pointer goes up while the mapper is disabled. If it does, the hold must be
        // over once the mapper is enabled again; if it stays down, the same hold continues without
        // a second announcement.
        bool releasedWhileOff;
        bool holdAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.releasedWhileOff);
        holds.clear();
        actives.clear();
        input->PointerDown({500, 300});
        Frames(1);
        mapper->SetEnabled(false);
        EXPECT_TRUE(mapper->startRecording) << "switching off alone does not end a hold";
        if (c.releasedWhileOff) input->PointerUp({500, 300});
        mapper->SetEnabled(true);
        EXPECT_EQ(actives, (std::vector<bool>{false, true}));
        EXPECT_EQ(mapper->startRecording, c.holdAfter);
        EXPECT_EQ(holds, c.holdAfter ? std::vector<bool>{true} : (std::vector<bool>{true, false}));
        if (!c.holdAfter) {
            // The frame run during the hold left a motion in the field, so ending the hold has to
            // clear it as well.
            EXPECT_EQ(mapper->inputVector, glm::vec2(0.0f));
        }
        // Ends the hold that survived the first case, so that the next case starts with the
        // pointer up.
        input->PointerUp({500, 300});
    }
}
