/*
 * Builds a small play scene and checks how the hero's follow camera is aimed, orbited, recentered
 * and blended. Overrides write their settings into the virtual camera and its orbital and aim
 * bodies, touch areas feed the orbit axis through the applier, and the organizer holds recentering
 * back while a finger is down. The brain then moves the real camera, so results are read either
 * from the bodies or from the brain's transform. Fields have to be set before a component is
 * enabled, because overrides apply themselves at that moment. Many tables run their rows on one
 * scene, so a row can depend on what earlier rows left. The last test loads the same kind of
 * set-up from scene data instead.
 */
#include "support/TouchFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/rig/AimBody.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/VirtualCamera.h"
#include "game/blocks/ObjectGeneratorInBounds.h"
#include "game/play/GameManager.h"
#include "game/player/GameHUDManager.h"
#include "game/player/CameraBrainOverride.h"
#include "game/player/CameraTargetGroupModifier.h"
#include "game/player/OrbitCameraInputApplier.h"
#include "game/player/PlayerCameraRecenterOrganizer.h"
#include "game/player/PlayerVirtualCamera.h"
#include "game/player/PlayerVirtualCameraOverride.h"
#include "game/player/UIInputMapper.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using testing_support::TouchTest;

namespace {

// Tolerance for positions, directions and offsets. Settings that are merely copied from one field
// to another are compared exactly instead.
constexpr float kEps = 1e-3f;

// Compares one component at a time, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

}  // namespace

// A play scene's camera set-up on an 800 x 600 screen: the hero, the real
// gameplay camera with its brain, the hero's follow camera (orbital and aim
// bodies), the touch controls with the camera-look area on the right half and
// the aim area on the left half, the hub, the orbit applier and the recenter
// organizer bound to the look area's press and release.
class FollowCameraTest : public TouchTest {
protected:
    // The order follows the references: the camera, its brain and the touch areas exist before the
    // HUD manager and the hub that point at them. The hub is built inactive, so it wakes with both
    // its references in place.
    void SetUp() override {
        TouchTest::SetUp();
        hero = world->CreateGameObject("Hero")->transform();

        engine::GameObject* camObject = world->CreateGameObject("Gameplay Camera");
        gameplayCamera = camObject->AddComponent<engine::Camera>();
        brain = camObject->AddComponent<engine::CameraBrain>();
        // Linear over 1 second is the baseline that the blend tests read back as the captured or
        // restored time.
        brain->defaultBlend = {engine::CameraBlendStyle::Linear, 1.0f};

        engine::GameObject* followObject = world->CreateGameObject("Player Follow Camera");
        followCam = followObject->AddComponent<engine::VirtualCamera>();
        orbit = followObject->AddComponent<engine::OrbitalFollowBody>();
        aim = followObject->AddComponent<engine::AimBody>();
        follow = followObject->AddComponent<PlayerVirtualCamera>();
        follow->playerCamera = followCam;

        // The areas are 400 wide on a screen of 800, so x from 0 to 400 is the aim area and from
        // 400 to 800 the look area. A press at x = 600 therefore lands on the look area and one at
        // x = 200 on the aim area.
        cameraArea = Area("CameraLook", {400, 0});
        aimArea = Area("AimArea", {0, 0});
        engine::GameObject* controls = world->CreateGameObject("Controls");
        hud = controls->AddComponent<GameHUDManager>();
        hud->cameraInput = cameraArea;
        hud->aimInput = aimArea;

        engine::GameObject* hubObject = world->CreateGameObject("GameManager");
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GameManager>();
        hub->controllerHud = hud;
        hub->cam = gameplayCamera;
        hubObject->SetActive(true);

        engine::GameObject* rig = world->CreateGameObject("CameraRig");
        applier = rig->AddComponent<OrbitCameraInputApplier>();
        applier->orbitCamera = followCam;
        organizer = rig->AddComponent<PlayerCameraRecenterOrganizer>();
        // The press and release state goes straight to the organizer, so recentering changes
        // inside the pointer call itself, before another frame runs.
        cameraArea->OnPointerStateChange.AddListener(organizer,
                                                     &PlayerCameraRecenterOrganizer::Listener_UpdateRecenter);
        log.Clear();  // the bare hub's complaints about its missing registry
    }

    UIInputMapper* Area(const char* name, glm::vec2 at) {
        return Widget(canvas->gameObject(), name, at, {400, 600}, {0, 0}, true)
            ->gameObject()
            ->AddComponent<UIInputMapper>();
    }
    // A component on its own object, created disabled so that its fields go
    // in before it is first enabled.
    template <class T>
    T* MakeDisabled(const char* name) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->SetActive(false);
        auto* c = g->AddComponent<T>();
        c->SetEnabled(false);
        g->SetActive(true);
        return c;
    }
    PlayerVirtualCameraOverride* MakeOverride(const char* name) {
        return MakeDisabled<PlayerVirtualCameraOverride>(name);
    }
    // Presses on an area and lets one frame measure the jump from the last
    // hold, so the next frames see only the moves that follow.
    void Press(glm::vec2 at) {
        input->PointerDown(at);
        Frames(1);
    }
    // The brain sits on the gameplay camera's object, so this is where the picture is taken from,
    // not where the virtual camera stands.
    glm::vec3 RealCameraPosition() const { return brain->transform()->Position(); }
    float AxisInput() const { return orbit->horizontalAxis.inputValue; }

    engine::Transform* hero = nullptr;
    engine::Camera* gameplayCamera = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::VirtualCamera* followCam = nullptr;
    engine::OrbitalFollowBody* orbit = nullptr;
    engine::AimBody* aim = nullptr;
    PlayerVirtualCamera* follow = nullptr;
    UIInputMapper* cameraArea = nullptr;
    UIInputMapper* aimArea = nullptr;
    GameHUDManager* hud = nullptr;
    GameManager* hub = nullptr;
    OrbitCameraInputApplier* applier = nullptr;
    PlayerCameraRecenterOrganizer* organizer = nullptr;
};

// One frame per pose is enough, since recentering has neither wait nor duration.
TEST_F(FollowCameraTest, TheRealCameraFramesTheHeroFromTheOverridesOffsets) {
    PlayerVirtualCameraOverride* o = MakeOverride("Chapter camera");
    o->followTarget = hero;
    o->lookAtTarget = hero;
    o->recenterEnabled = true;  // wait 0 and time 0: onto the hero's heading at once
    o->SetEnabled(true);
    struct Case {
        glm::vec3 at;
        float yaw;
    } cases[] = {{{0, 0, 0}, 0}, {{4, 1, -3}, 90}, {{-10, 0, 7}, -135}, {{2, 0, 2}, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw);
        hero->SetPositionAndRotation(c.at, engine::Quat::Euler(0, c.yaw, 0));
        Frames(1);
        // The override's default heading bias of 110 is added to the hero's yaw: a yaw of 90
        // places the follow offset at a heading of 200, and -135 places it at -25.
        const glm::quat heading = engine::Quat::AngleAxis(c.yaw + 110.0f, engine::Vec3::Up);
        const glm::vec3 expected = c.at + engine::Quat::Rotate(heading, {5.56f, 2.39f, 3.29f});
        ExpectNear(RealCameraPosition(), expected, "stands at the follow offset round the hero's heading");
        // The look-at offset turns with the hero alone, without the bias. For the hero at (4, 1,
        // -3) with yaw 90, the offset (1.36, 0.91, 0) becomes (0, 0.91, -1.36), so the camera
        // looks at (4, 1.91, -4.36).
        const glm::vec3 tracked = c.at + engine::Quat::Rotate(hero->Rotation(), {1.36f, 0.91f, 0.0f});
        ExpectNear(brain->transform()->Forward(), glm::normalize(tracked - expected), "looks at the shoulder point");
        // The recentering time is 0 here, and it must not leave the axis with a value that is not
        // a number.
        EXPECT_FALSE(std::isnan(orbit->horizontalAxis.value));
    }
    EXPECT_EQ(brain->ActiveVirtualCamera(), followCam);
}

// The defaults row has no targets of its own, so both null results show that the override clears
// what was there before. The second row gives follow and look-at different transforms, so mixing
// the two up would be noticed.
TEST_F(FollowCameraTest, AnOverrideWritesEverySettingAndClearsTargetsItDoesNotHave) {
    struct Case {
        const char* name;
        std::function<void(PlayerVirtualCameraOverride&)> set;
        bool withTargets;
    } cases[] = {
        {"defaults", [](PlayerVirtualCameraOverride&) {}, false},
        {"scene values",
         [](PlayerVirtualCameraOverride& o) {
             o.followOffset = {0, 3, -7};
             o.trackedObjectOffset = {0, 1.5f, 0};
             o.headingBias = -20;
             o.recenterWaitTime = 1.5f;
             o.recenterTime = 0.75f;
             o.recenterEnabled = true;
             o.accelTime = 0;
             o.decelSpeed = 0.3f;
         },
         true},
    };
    engine::Transform* other = world->CreateGameObject("Elsewhere")->transform();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before each override is enabled, so a target the override fails to clear would
        // still point here.
        followCam->SetFollow(other);  // whatever an earlier override left
        followCam->SetLookAt(other);
        PlayerVirtualCameraOverride* o = MakeOverride(c.name);
        c.set(*o);
        if (c.withTargets) {
            o->followTarget = hero;
            o->lookAtTarget = other;
        }
        o->SetEnabled(true);
        // The test never assigns player_VC; the override finds the follow camera by itself when it
        // is enabled.
        EXPECT_EQ(o->player_VC.Get(), followCam);
        EXPECT_EQ(followCam->Follow(), c.withTargets ? hero : nullptr);
        EXPECT_EQ(followCam->LookAt(), c.withTargets ? other : nullptr);
        ExpectNear(orbit->followOffset, o->followOffset);
        ExpectNear(aim->trackedObjectOffset, o->trackedObjectOffset);
        EXPECT_EQ(orbit->headingBias, o->headingBias);
        EXPECT_EQ(orbit->recentering.waitTime, o->recenterWaitTime);
        EXPECT_EQ(orbit->recentering.recenteringTime, o->recenterTime);
        EXPECT_EQ(orbit->recentering.enabled, o->recenterEnabled);
        // The permission is stored on the follow camera as well as on the orbit body. The
        // organizer switches the body's flag during a press, so the permission has to survive
        // elsewhere until the release.
        EXPECT_EQ(follow->EnabledRecenter(), o->recenterEnabled);
        EXPECT_EQ(orbit->horizontalAxis.accelTime, o->accelTime);
        // Despite its name, decelSpeed ends up in the axis's decelTime, so a larger value makes
        // the orbit coast for longer.
        EXPECT_EQ(orbit->horizontalAxis.decelTime, o->decelSpeed);
    }
    // The defaults as the scenes rely on them.
    PlayerVirtualCameraOverride* d = MakeOverride("check");
    ExpectNear(d->followOffset, {5.56f, 2.39f, 3.29f});
    ExpectNear(d->trackedObjectOffset, {1.36f, 0.91f, 0.0f});
    EXPECT_EQ(d->headingBias, 110.0f);
    EXPECT_EQ(d->accelTime, 0.5f);
    EXPECT_EQ(d->decelSpeed, 0.1f);
    EXPECT_FALSE(d->recenterEnabled);
}

// Settings are written at enable and at each new target, with no stack of overrides behind them.
// Whoever wrote last holds, even after it has been disabled.
TEST_F(FollowCameraTest, TheLastOverrideEnabledHoldsAndANewTargetReappliesItsOwnSettings) {
    PlayerVirtualCameraOverride* wide = MakeOverride("Wide");
    wide->headingBias = 30;
    PlayerVirtualCameraOverride* close = MakeOverride("Close");
    close->headingBias = 200;
    wide->SetEnabled(true);
    close->SetEnabled(true);
    EXPECT_EQ(orbit->headingBias, 200.0f);
    close->SetEnabled(false);
    EXPECT_EQ(orbit->headingBias, 200.0f) << "disabling restores nothing";

    // The hero arrives (a scene event) for the wide shot: its target and all
    // of its settings go in again.
    wide->Listener_SetUpFollow(hero);
    EXPECT_EQ(wide->followTarget.Get(), hero);
    EXPECT_EQ(followCam->Follow(), hero);
    // The wide override has no look-at target yet, and reapplying it writes that empty target too.
    EXPECT_EQ(followCam->LookAt(), nullptr);
    EXPECT_EQ(orbit->headingBias, 30.0f);
    wide->Listener_SetUpLookAt(hero);
    EXPECT_EQ(followCam->LookAt(), hero);
    EXPECT_EQ(followCam->Follow(), hero) << "the stored follow target stays";

    // Through the scene data's handler names as well.
    const engine::ClassInfo& info = close->GetClass();
    // The assertion guards the next line, which calls through the looked-up handler and would
    // otherwise dereference null.
    ASSERT_TRUE(info.FindHandler("Listener_SetUpLookAt"));
    // The close override is disabled by now, yet its handler still writes: the bias returns to
    // 200. The argument is a game object, where the direct calls above pass a transform.
    info.FindHandler("Listener_SetUpLookAt")->call(*close, engine::ToValue(hero->gameObject()));
    EXPECT_EQ(close->lookAtTarget.Get(), hero) << "a game object argument gives its transform";
    EXPECT_EQ(orbit->headingBias, 200.0f);
}

// A null target is a valid argument and clears both follow and look-at. The two bodies are found
// on the camera's own object, since the set-up never hands them to the follow camera.
TEST_F(FollowCameraTest, SetTargetFollowsAndLooksAtOneTransform) {
    follow->SetTarget(hero);
    EXPECT_EQ(followCam->Follow(), hero);
    EXPECT_EQ(followCam->LookAt(), hero);
    follow->SetTarget(nullptr);
    EXPECT_EQ(followCam->Follow(), nullptr);
    EXPECT_EQ(followCam->LookAt(), nullptr);
    EXPECT_EQ(PlayerVirtualCamera::Instance().Get(), follow);
    EXPECT_EQ(follow->OrbitBody(), orbit);
    EXPECT_EQ(follow->AimBody(), aim);
}

// The size of a drag does not matter, only its direction: (3, 4) has length 5, which gives 3 / 5 =
// 0.6. A finger that has not moved has no direction and must give 0.
TEST_F(FollowCameraTest, DraggingWritesTheDirectionsHorizontalPartToTheOrbitAxis) {
    follow->SetTarget(hero);
    Press({600, 300});
    struct Case {
        glm::vec2 move;
        float axis;
    } cases[] = {
        {{1, 0}, 1.0f},                                     // any amount right is full input
        {{80, 0}, 1.0f}, {{-3, 0}, -1.0f}, {{0, 0}, 0.0f},  // a still finger
        {{0, 40}, 0.0f},                                    // straight up does not orbit
        {{3, 4}, 0.6f},                                     // the unit direction's x
    };
    // The moves add up from here, because the area measures each frame's motion from the previous
    // pointer position. The path ends at (681, 344), still inside the look area.
    glm::vec2 at{600, 300};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.move.x << "," << c.move.y);
        at += c.move;
        input->PointerMove(at);
        // Read after the move is sent but before the frame, so the comparison below covers exactly
        // one frame of orbiting.
        const float before = orbit->horizontalAxis.value;
        Frames(1);
        EXPECT_NEAR(AxisInput(), c.axis, 1e-5f);
        if (c.axis > 0) {
            EXPECT_GT(orbit->horizontalAxis.value, before) << "the orbit turned the same frame";
        }
    }
    input->PointerUp(at);
    Frames(1);
    EXPECT_EQ(AxisInput(), 0.0f) << "a lifted finger";
}

// The applier follows the enable events of both areas: a switch to on makes that area the source,
// and a switch to off leaves the source as it is.
TEST_F(FollowCameraTest, TheAreaSwitchedOnLastDrivesTheOrbit) {
    Frames(1);  // the applier starts and subscribes
    // Shooter mode: the aim area on, the look area off.
    aimArea->SetEnabled(false);
    aimArea->SetEnabled(true);
    cameraArea->SetEnabled(false);
    EXPECT_EQ(applier->Source().Get(), aimArea);
    Press({200, 300});
    // From x = 200 to x = 160 is a drag to the left, hence full negative input.
    input->PointerMove({160, 300});
    Frames(1);
    EXPECT_EQ(AxisInput(), -1.0f) << "the aim area's drag orbits";
    input->PointerUp({160, 300});

    // Leaving shooter mode.
    cameraArea->SetEnabled(true);
    aimArea->SetEnabled(false);
    EXPECT_EQ(applier->Source().Get(), cameraArea) << "a false changes nothing, the true moved it";
    Press({600, 300});
    input->PointerMove({640, 300});
    Frames(1);
    EXPECT_EQ(AxisInput(), 1.0f);
    input->PointerUp({640, 300});
}

// An area switched off or hidden mid-drag keeps the motion of a hold it never
// saw end; the orbit must stop rather than spin behind a screen.
TEST_F(FollowCameraTest, ASwitchedOffOrHiddenSourceStopsTheOrbit) {
    // The three rows stop the area at different levels: its component, its object and the canvas
    // above it. The applier has to notice all of them, so checking the component's own flag would
    // not be enough.
    struct Case {
        const char* name;
        std::function<void(bool)> hide;  // false hides, true shows again
    } cases[] = {
        {"component disabled", [this](bool on) { cameraArea->SetEnabled(on); }},
        {"object deactivated", [this](bool on) { cameraArea->gameObject()->SetActive(on); }},
        {"canvas hidden", [this](bool on) { canvas->gameObject()->SetActive(on); }},
    };
    // Lets the applier start before the first drag.
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press({600, 300});
        input->PointerMove({620, 300});
        Frames(1);
        ASSERT_EQ(AxisInput(), 1.0f);
        c.hide(false);
        // A precondition for the check that follows: the stale motion is still there, so an axis
        // of 0 can only come from the applier ignoring a source that is not active.
        ASSERT_NE(cameraArea->inputVector, glm::vec2(0.0f)) << "the area itself keeps its last motion";
        Frames(1);
        EXPECT_EQ(AxisInput(), 0.0f);
        Frames(30);  // the deceleration has long run out
        const float rested = orbit->horizontalAxis.value;
        Frames(5);
        EXPECT_EQ(orbit->horizontalAxis.value, rested) << "the orbit has come to rest";
        // The finger lifts while the area is hidden, and only then is the area shown. The axis has
        // to stay at 0 afterwards, as the area's old motion must not come back to life with it.
        input->PointerUp({620, 300});
        c.hide(true);
        Frames(1);
        EXPECT_EQ(AxisInput(), 0.0f);
    }
}

// A press turns recentering off whatever the override allows, and a release restores the
// permission rather than simply switching it on. Without the permission, the orbit stays where the
// finger left it.
TEST_F(FollowCameraTest, RecenteringWaitsForTheFingerToLiftAndForThePermission) {
    struct Case {
        bool permitted;
        bool recenterAfterLift;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permitted);
        PlayerVirtualCameraOverride* o = MakeOverride("Override");
        o->followTarget = hero;
        o->lookAtTarget = hero;
        o->recenterEnabled = c.permitted;
        o->SetEnabled(true);
        // The permitted row ends with the axis at 90, which would hide a missing or unwanted
        // recentering in the row after it.
        orbit->horizontalAxis.value = 0;
        hero->SetRotation(engine::Quat::Euler(0, 90, 0));

        Press({600, 300});  // the first frame's jump orbits a little
        EXPECT_FALSE(orbit->recentering.enabled);
        Frames(40);  // held still: at rest, yet no recentering
        const float held = orbit->horizontalAxis.value;
        Frames(10);
        EXPECT_EQ(orbit->horizontalAxis.value, held);
        // Makes sure the orbit is not at the hero's heading by chance; otherwise the checks after
        // the release could not tell a recentering from standing still.
        EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(held, 90.0f)), 1.0f);

        input->PointerUp({600, 300});
        // No frame has run since the release, so this sees the listener's direct effect on the
        // body.
        EXPECT_EQ(orbit->recentering.enabled, c.recenterAfterLift);
        Frames(1);
        if (c.recenterAfterLift) {
            EXPECT_NEAR(orbit->horizontalAxis.value, 90.0f, 1e-3f) << "time 0: back behind the hero at once";
        } else {
            EXPECT_EQ(orbit->horizontalAxis.value, held);
        }
        // The extra frame lets the destruction take effect, so the next row works with its own
        // override alone.
        engine::Object::Destroy(o->gameObject());
        Frames(1);
    }
}

// The rows build on each other: the first takes only the orbital body, the second the whole camera
// object. The listener has to look both up at each call and return quietly when either is missing.
TEST_F(FollowCameraTest, TheRecenterListenerDoesNothingWithoutAFollowCameraOrOrbitBody) {
    struct Case {
        const char* name;
        std::function<void()> remove;
    } cases[] = {
        {"no orbital body", [this] { engine::Object::Destroy(orbit); }},
        {"no follow camera", [this] { engine::Object::Destroy(follow->gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.remove();
        Frames(1);
        organizer->Listener_UpdateRecenter(true);
        organizer->Listener_UpdateRecenter(false);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// The override changes only the default blend's time, and the brain reads it when the active
// camera changes. With revert, disabling brings back the captured 1; without it, the override's
// own time stays on the brain.
TEST_F(FollowCameraTest, ABrainOverrideSetsTheBlendOfTheNextCameraChange) {
    struct Case {
        float blendTime;
        bool revert;
        float afterDisable;
    } cases[] = {{2.0f, false, 2.0f}, {2.0f, true, 1.0f}, {0.0f, false, 0.0f}, {0.5f, true, 1.0f}};
    follow->SetTarget(hero);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.blendTime << (c.revert ? " revert" : ""));
        // A row without revert leaves its time behind, so the baseline is put back before the next
        // override captures it.
        brain->defaultBlend.time = 1.0f;
        Frames(1);
        auto* o = MakeDisabled<CameraBrainOverride>("Blend");
        // Kept because the override and the object holding it are destroyed together at the end of
        // the row.
        engine::GameObject* g = o->gameObject();
        o->blendTime = c.blendTime;
        o->revertOnDisable = c.revert;
        o->SetEnabled(true);
        EXPECT_EQ(o->cameraBrain.Get(), brain);
        // The time found on the brain is captured before the override's own time is written over
        // it.
        EXPECT_EQ(o->initialTime, 1.0f);
        EXPECT_EQ(brain->DefaultBlend().time, c.blendTime);

        // A cut-scene camera of higher priority takes over with that blend.
        engine::GameObject* shot = world->CreateGameObject("Shot");
        shot->transform()->SetPosition({0, 20, 0});
        // A priority of 50 puts this camera ahead of the follow camera, so the brain changes over
        // in the very next frame.
        shot->AddComponent<engine::VirtualCamera>()->priority = 50;
        Frames(1);
        if (c.blendTime <= 0.0f) {
            EXPECT_FALSE(brain->IsBlending()) << "0 is a cut";
            ExpectNear(RealCameraPosition(), {0, 20, 0});
        } else {
            EXPECT_TRUE(brain->IsBlending());
            // The frames run at 60 a second, and one has already passed. For 2 seconds that makes
            // 1 + 118 = 119 of 120 frames, still blending; two more make 121, past the end. For
            // half a second the counts are 29 and 31 around 30.
            Frames(static_cast<int>(std::lround(c.blendTime * 60)) - 2);
            EXPECT_TRUE(brain->IsBlending()) << "still blending just before its time";
            Frames(2);
            EXPECT_FALSE(brain->IsBlending());
        }
        // A blend time of 0 must not end up as a division by zero in the camera's position.
        EXPECT_FALSE(std::isnan(RealCameraPosition().x));

        o->SetEnabled(false);
        EXPECT_EQ(brain->DefaultBlend().time, c.afterDisable);
        engine::Object::Destroy(shot);
        engine::Object::Destroy(g);
        Frames(1);
    }
}

TEST_F(FollowCameraTest, ABrainOverrideCapturesTheBlendAtEveryEnable) {
    // The object is active, so adding the component enables it at once with its default blend time
    // of 2. The 1 checked next was captured during that enable.
    auto* o = world->CreateGameObject("Blend")->AddComponent<CameraBrainOverride>();
    EXPECT_EQ(o->initialTime, 1.0f);
    o->SetEnabled(false);
    o->SetEnabled(true);
    EXPECT_EQ(o->initialTime, 2.0f) << "its own blend time, left in place when it was disabled";
    o->revertOnDisable = true;
    // What comes back is the 2 captured by the second enable, not the 1 from the first. Disabling
    // without revert loses the earlier time for good.
    o->SetEnabled(false);
    EXPECT_EQ(brain->DefaultBlend().time, 2.0f);
}

TEST_F(FollowCameraTest, ABrainOverrideTakesTheHubsCameraBrainFirst) {
    // The set-up's brain is the one a scene search finds first; the hub is
    // pointed at a second camera with its own brain, or at one without.
    ASSERT_EQ(engine::FindFirstObjectOfType<engine::CameraBrain>(), brain);
    engine::GameObject* other = world->CreateGameObject("Cut-scene Camera");
    engine::Camera* otherCamera = other->AddComponent<engine::Camera>();
    auto* otherBrain = other->AddComponent<engine::CameraBrain>();
    engine::Camera* bare = world->CreateGameObject("Bare Camera")->AddComponent<engine::Camera>();
    // The rows run in order, and the last one destroys the hub, so a row that needs the hub has to
    // come before it.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        engine::CameraBrain* expected;
    } cases[] = {
        {"the hub's camera", [&] { hub->cam = otherCamera; }, otherBrain},
        {"a hub camera without a brain", [&] { hub->cam = bare; }, brain},
        {"no hub",
         [&] {
             engine::Object::Destroy(hub->gameObject());
             Frames(1);
         },
         brain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        brain->defaultBlend.time = otherBrain->defaultBlend.time = 1.0f;
        // Added to an active object, the component looks for its brain and writes the blend before
        // this line is done; no frame is needed.
        auto* o = world->CreateGameObject("Blend")->AddComponent<CameraBrainOverride>();
        EXPECT_EQ(o->cameraBrain.Get(), c.expected);
        EXPECT_EQ(c.expected->DefaultBlend().time, 2.0f);
        // The brain that was not chosen has to keep its time of 1, so the override writes to one
        // brain only.
        EXPECT_EQ((c.expected == brain ? otherBrain : brain)->DefaultBlend().time, 1.0f);
        engine::Object::Destroy(o->gameObject());
        Frames(1);
    }
    // A scene without any brain: nothing to change, nothing to fail.
    world->DestroyImmediate(otherBrain);
    world->DestroyImmediate(brain);
    auto* o = world->CreateGameObject("Blend")->AddComponent<CameraBrainOverride>();
    EXPECT_FALSE(o->cameraBrain);
    // Reverting is asked for with no brain captured, so the disable has to skip the write-back.
    o->revertOnDisable = true;
    o->SetEnabled(false);
}

// The offers are counted from 0, and an object is taken when the count is a multiple of 5. It
// replaces the one taken before, while members that the modifier did not add are left alone.
TEST_F(FollowCameraTest, TheTargetGroupKeepsOneOfEveryFiveSpawnedObjects) {
    engine::GameObject* groupObject = world->CreateGameObject("Group");
    auto* group = groupObject->AddComponent<engine::TargetGroup>();
    engine::Transform* fixed = world->CreateGameObject("Scene member")->transform();
    group->AddMember(fixed, 1, 1);
    auto* modifier = groupObject->AddComponent<CameraTargetGroupModifier>();
    modifier->targetGroup = group;
    std::vector<engine::GameObject*> spawned;
    for (int i = 0; i < 12; ++i) {
        spawned.push_back(world->CreateGameObject("Spawned " + std::to_string(i + 1)));
        modifier->AddToTargetGroup(spawned.back());
        // Integer division rounds down to the start of the current five: i = 7 gives 1 * 5 = 5,
        // which is the 6th object.
        const int expectedMember = i / 5 * 5;  // the 1st, 6th, 11th
        SCOPED_TRACE(i + 1);
        // Goes through all objects offered so far, so an old member that was not removed is caught
        // as well as a new one that is missing.
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(group->FindMember(spawned[j]->transform()) >= 0, j == expectedMember) << "object " << j + 1;
        EXPECT_GE(group->FindMember(fixed), 0) << "the scene's own member stays";
    }
    EXPECT_EQ(modifier->memberIndex, 12);
    // The scene's own member and the 11th object; the 1st and the 6th have been replaced.
    EXPECT_EQ(group->targets.size(), 2u);
    const int at = group->FindMember(spawned[10]->transform());
    ASSERT_GE(at, 0);
    EXPECT_EQ(group->targets[at].weight, 1.0f);
    EXPECT_EQ(group->targets[at].radius, 2.0f);
}

TEST_F(FollowCameraTest, TheTargetGroupModifierSurvivesOddOffers) {
    struct Case {
        const char* name;
        std::function<void(CameraTargetGroupModifier&, engine::TargetGroup&)> run;
        std::vector<std::string> members;
    } cases[] = {
        {"the last member destroyed",
         [this](CameraTargetGroupModifier& m, engine::TargetGroup&) {
             // A is taken at count 0 and then destroyed. The four skipped objects bring the count
             // to 5, so B is the next one taken, and removing the vanished A must not fail.
             engine::GameObject* first = world->CreateGameObject("A");
             m.AddToTargetGroup(first);
             engine::Object::Destroy(first);
             Frames(1);
             for (int i = 0; i < 4; ++i) m.AddToTargetGroup(world->CreateGameObject("skipped"));
             m.AddToTargetGroup(world->CreateGameObject("B"));
         },
         {"B"}},
        {"the same object offered again",
         [this](CameraTargetGroupModifier& m, engine::TargetGroup&) {
             engine::GameObject* a = world->CreateGameObject("A");
             // The first and the sixth offer are both taken. A must be replaced by itself and not
             // end up in the group twice.
             for (int i = 0; i < 6; ++i) m.AddToTargetGroup(a);
         },
         {"A"}},
        {"none offered",
         [this](CameraTargetGroupModifier& m, engine::TargetGroup&) {
             // A null offer still uses up its turn at count 0. The four after it are skipped, and
             // B comes at 5.
             m.AddToTargetGroup(nullptr);
             for (int i = 0; i < 4; ++i) m.AddToTargetGroup(world->CreateGameObject("skipped"));
             m.AddToTargetGroup(world->CreateGameObject("B"));
         },
         {"B"}},
        {"near the top of the count",
         [this](CameraTargetGroupModifier& m, engine::TargetGroup&) {
             // The largest int is 2147483647, only two further on, so the count has to wrap during
             // the loop. It must come back non-negative and with the same place in the cycle: A
             // has remainder 0, the four skipped ones 1 to 4, and B 0 again. A plain restart at 0
             // would take one of the skipped objects.
             m.memberIndex = 2147483645;  // a multiple of 5
             for (int i = 0; i < 5; ++i) m.AddToTargetGroup(world->CreateGameObject(i == 0 ? "A" : "skipped"));
             m.AddToTargetGroup(world->CreateGameObject("B"));
         },
         {"B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* g = world->CreateGameObject("Group");
        auto* group = g->AddComponent<engine::TargetGroup>();
        auto* m = g->AddComponent<CameraTargetGroupModifier>();
        m->targetGroup = group;
        c.run(*m, *group);
        // Brings the group up to date before it is read. An entry may have lost its object, so the
        // loop below collects names only from entries that still have a target.
        group->DoUpdate();
        std::vector<std::string> names;
        for (const auto& t : group->targets)
            if (t.target) names.push_back(t.target->gameObject()->Name());
        EXPECT_EQ(names, c.members);
        EXPECT_GE(m->memberIndex, 0);
    }
    // Without a group the offers are only counted.
    auto* lone = world->CreateGameObject("Lone")->AddComponent<CameraTargetGroupModifier>();
    lone->AddToTargetGroup(world->CreateGameObject("X"));
    EXPECT_EQ(lone->memberIndex, 1);
}

// The rows run in this order on one rig, and the follow camera goes last because the others look
// at it or its bodies. After each loss two frames run, and no error may be logged.
TEST_F(FollowCameraTest, DestroyedPartsOfTheRigAreFoundAgainOrLeftAlone) {
    follow->SetTarget(hero);
    Frames(1);
    struct Case {
        const char* name;
        std::function<void()> destroy;
        std::function<void()> check;
    } cases[] = {
        {"the drag source",
         [this] {
             Frames(1);
             aimArea->SetEnabled(false);
             // Turning the aim area off and on makes it the source, so destroying it leaves the
             // applier without one while the look area is still enabled.
             aimArea->SetEnabled(true);
             ASSERT_EQ(applier->Source().Get(), aimArea);
             engine::Object::Destroy(aimArea->gameObject());
         },
         [this] { EXPECT_EQ(applier->Source().Get(), cameraArea) << "back to the camera-look area"; }},
        {"the orbital body",
         [this] {
             engine::Object::Destroy(orbit);
             // The old body has to be gone before a new one is added, or a lookup on the object
             // could still return the old one.
             Frames(1);
             orbit = followCam->gameObject()->AddComponent<engine::OrbitalFollowBody>();
         },
         [this] {
             EXPECT_EQ(follow->OrbitBody(), orbit);
             EXPECT_EQ(applier->orbitBody.Get(), orbit) << "the applier fetched the new body";
         }},
        {"the aim body",
         [this] {
             engine::Object::Destroy(aim);
             Frames(1);
             // Nothing tells the follow camera about the new body, so it has to notice that its
             // earlier reference died and search again.
             aim = followCam->gameObject()->AddComponent<engine::AimBody>();
         },
         [this] { EXPECT_EQ(follow->AimBody(), aim); }},
        {"the hero", [this] { engine::Object::Destroy(hero->gameObject()); },
         [this] {
             // Without a target the camera holds its last pose. Three more frames show that it
             // neither drifts nor jumps to the origin.
             const glm::vec3 at = RealCameraPosition();
             Frames(3);
             ExpectNear(RealCameraPosition(), at, "the camera stays where it was");
             EXPECT_EQ(followCam->Follow(), nullptr);
         }},
        {"the follow camera", [this] { engine::Object::Destroy(follow->gameObject()); },
         [this] {
             EXPECT_FALSE(PlayerVirtualCamera::Instance());
             PlayerVirtualCameraOverride* o = MakeOverride("late");
             // Enabled without any follow camera, the override finds nothing to write to and
             // leaves player_VC empty.
             o->SetEnabled(true);
             EXPECT_FALSE(o->player_VC);
             organizer->Listener_UpdateRecenter(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.destroy();
        Frames(2);
        c.check();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// The newest follow camera takes over as the shared instance. When it is destroyed, the lookup
// falls back to a search of the scene, which finds the fixture's own.
TEST_F(FollowCameraTest, AFollowCameraRegisteredLaterReplacesTheEarlierOne) {
    engine::GameObject* g = world->CreateGameObject("Second");
    auto* second = g->AddComponent<PlayerVirtualCamera>();
    EXPECT_EQ(PlayerVirtualCamera::Instance().Get(), second);
    engine::Object::Destroy(g);
    Frames(1);
    EXPECT_EQ(PlayerVirtualCamera::Instance().Get(), follow) << "found again in the scene";
}

// The camera set-up as a scene file writes it: fields, references and the
// bindings of the recenter listener, the override's target listener and the
// target group's spawn listener.
class FollowCameraSceneTest : public testing_support::GameTest {};

TEST_F(FollowCameraSceneTest, ASceneBindsTheCameraComponentsByName) {
    // The spawner is disabled in the data, so it creates nothing by itself and its event can be
    // raised by hand. The override lists no follow target, since that arrives later through the
    // event.
    WriteContent({
        {"build.json", R"({"scenes": ["Play"]})"},
        {"scenes/Play.json", R"({"objects": [
            {"id": "hero", "name": "Hero", "tag": "Player", "components": []},
            {"id": "follow", "name": "Follow", "components": [
                {"type": "VirtualCamera"}, {"type": "OrbitalFollowBody"}, {"type": "AimBody"},
                {"type": "PlayerVirtualCamera", "fields": {"playerCamera": {"ref": "follow", "component": "VirtualCamera"}}}]},
            {"id": "look", "name": "CameraLook", "components": [
                {"type": "UIInputMapper", "fields": {"OnPointerStateChange": [
                    {"target": {"ref": "rig", "component": "PlayerCameraRecenterOrganizer"}, "method": "Listener_UpdateRecenter"}]}}]},
            {"id": "override", "name": "Override", "components": [
                {"type": "PlayerVirtualCameraOverride", "fields": {"followOffset": [0, 3, -7], "recenterEnabled": true,
                    "lookAtTarget": {"ref": "hero"}}}]},
            {"id": "group", "name": "Group", "components": [{"type": "TargetGroup"}]},
            {"id": "rig", "name": "Rig", "components": [
                {"type": "PlayerCameraRecenterOrganizer"},
                {"type": "OrbitCameraInputApplier", "fields": {"orbitCamera": {"ref": "follow", "component": "VirtualCamera"}}},
                {"type": "CameraBrainOverride", "fields": {"blendTime": 0.5, "revertOnDisable": true}},
                {"type": "CameraTargetGroupModifier", "fields": {"targetGroup": {"ref": "group", "component": "TargetGroup"}}}]},
            {"id": "spawner", "name": "Spawner", "components": [
                {"type": "ObjectGeneratorInBounds", "enabled": false, "fields": {"onObjectCreated": [
                    {"target": {"ref": "rig", "component": "CameraTargetGroupModifier"}, "method": "AddToTargetGroup"},
                    {"target": {"ref": "override", "component": "PlayerVirtualCameraOverride"}, "method": "Listener_SetUpFollow"}]}}]}
        ]})"},
    });
    OpenContent();
    world->Scenes().LoadNow("Play", engine::LoadSceneMode::Single);
    // The scene has no hub and no camera brain, yet the override that looks for a brain must load
    // without an error.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 0);

    engine::Ref<PlayerVirtualCamera> follow = PlayerVirtualCamera::Instance();
    ASSERT_TRUE(follow);
    engine::OrbitalFollowBody* orbit = follow->OrbitBody();
    ASSERT_TRUE(orbit);
    ExpectNear(orbit->followOffset, {0, 3, -7}, "the override applied while the scene loaded");
    EXPECT_TRUE(orbit->recentering.enabled);
    engine::GameObject* hero = world->FindByName("Hero");
    // The reference names only the hero object and no component; loading turns it into the hero's
    // transform.
    EXPECT_EQ(follow->PlayerCamera()->LookAt(), hero->transform());

    auto* look = world->FindByName("CameraLook")->GetComponent<UIInputMapper>();
    look->OnPointerStateChange.Invoke(true);
    EXPECT_FALSE(orbit->recentering.enabled) << "bound to the press";
    look->OnPointerStateChange.Invoke(false);
    // The release brings recentering back because the override in the scene data permits it.
    EXPECT_TRUE(orbit->recentering.enabled);

    auto* spawner = world->FindByName("Spawner")->GetComponent<ObjectGeneratorInBounds>();
    // One event reaches both listeners with the same game object. The group takes the hero because
    // it is the first offer, at count 0, and the override uses its transform as the follow target.
    spawner->onObjectCreated.Invoke(hero);
    auto* group = world->FindByName("Group")->GetComponent<engine::TargetGroup>();
    EXPECT_GE(group->FindMember(hero->transform()), 0);
    EXPECT_EQ(follow->PlayerCamera()->Follow(), hero->transform()) << "an object's transform reaches the override";
}
