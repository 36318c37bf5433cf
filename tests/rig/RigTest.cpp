/*
 * Checks the camera rig from end to end. Virtual cameras hold a priority and targets, their body
 * and aim components work out a pose, and the brain picks one live camera and moves the real
 * camera's transform to it, by a cut or a blend. Most checks therefore read the brain's transform
 * after running frames, since changes take effect only when a frame runs. Many use frames of 0.25
 * s, so that times and weights come out as round numbers. Target groups and scene data feed the
 * same path.
 */
#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/rig/AimBody.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/RigClasses.h"
#include "engine/rig/RigSystem.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/ContentError.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// A failure inside a helper is reported at the helper's own line, so the text passed in has to say
// which case it was.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace

class RigTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterRigClasses();
        brain = world->CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
        // A cut puts the camera on its target in a single frame; tests about blending set their
        // own blend.
        brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
    }

    // The component is enabled as it is added, so among cameras of equal priority the one made
    // last also counts as the last enabled.
    VirtualCamera* MakeCamera(const std::string& name, int priority, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject* g = world->CreateGameObject(name);
        g->transform()->SetPosition(at);
        auto* c = g->AddComponent<VirtualCamera>();
        c->priority = priority;
        return c;
    }
    // The yaw turns about the up axis: at 0 the target faces +z, at 90 it faces +x.
    Transform* MakeTarget(glm::vec3 at, float yawDegrees = 0.0f) {
        Transform* t = world->CreateGameObject("Target")->transform();
        t->SetPositionAndRotation(at, Quat::Euler(0, yawDegrees, 0));
        return t;
    }
    glm::vec3 CameraPosition() const { return brain->transform()->Position(); }

    CameraBrain* brain = nullptr;
};

TEST_F(RigTest, BrainFollowsTheHighestPriorityAndTheLastEnabledAmongEquals) {
    VirtualCamera* a = MakeCamera("A", 10, {1, 0, 0});
    VirtualCamera* b = MakeCamera("B", 20, {2, 0, 0});
    VirtualCamera* c = MakeCamera("C", 20, {3, 0, 0});
    // B and C start switched off so that the first step has A alone. The steps build on each other
    // and cannot be reordered.
    b->SetEnabled(false);
    c->SetEnabled(false);
    struct Step {
        const char* what;
        std::function<void()> act;
        VirtualCamera* expected;
    } steps[] = {
        {"only A", [] {}, a},
        {"B outranks A", [&] { b->SetEnabled(true); }, b},
        {"C ties B and was enabled last", [&] { c->SetEnabled(true); }, c},
        {"disabling C returns to B", [&] { c->SetEnabled(false); }, b},
        {"enabling C again wins the tie again", [&] { c->SetEnabled(true); }, c},
        {"a deactivated object drops out", [&] { c->gameObject()->SetActive(false); }, b},
        {"re-enabling B keeps it (it is the last enabled)",
         [&] {
             b->SetEnabled(false);
             b->SetEnabled(true);
         },
         b},
        {"a lowered priority gives way", [&] { b->SetPriority(5); }, a},
        {"a destroyed camera drops out", [&] { Object::Destroy(a->gameObject()); }, b},
    };
    for (const Step& s : steps) {
        s.act();
        // Two frames, because a destroyed object goes only at the end of a frame, and the brain
        // needs a further one to choose without it.
        Frames(2);
        EXPECT_EQ(brain->ActiveVirtualCamera(), s.expected) << s.what;
        // The cameras stand at x = 1, 2 and 3, so the position alone tells which one the brain
        // followed. The last step expects B, so the destroyed A is not touched here.
        ExpectNear(CameraPosition(), s.expected->transform()->Position(), 1e-5f, s.what);
    }
}

TEST_F(RigTest, WithoutALiveCameraTheRealCameraStaysPut) {
    brain->transform()->SetPosition({7, 8, 9});
    Frames(3);
    ExpectNear(CameraPosition(), {7, 8, 9});
    VirtualCamera* a = MakeCamera("A", 0, {1, 1, 1});
    Frames(1);
    ExpectNear(CameraPosition(), {1, 1, 1});
    // With its only camera switched off, the brain reports none but leaves the real camera at the
    // last pose, and does not send it back to (7, 8, 9).
    a->SetEnabled(false);
    Frames(1);
    ExpectNear(CameraPosition(), {1, 1, 1});
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(RigTest, VerboseRunsLogEachChangeOfLiveCamera) {
    // A static switch shared by all brains, so the test turns it off again before it ends.
    CameraBrain::SetLogChanges(true);
    MakeCamera("A", 10);
    Frames(2);
    brain->defaultBlend = {CameraBlendStyle::Linear, 0.5f};
    VirtualCamera* b = MakeCamera("B", 20);
    Frames(2);
    b->SetEnabled(false);
    Frames(1);
    CameraBrain::SetLogChanges(false);
    MakeCamera("C", 30);
    Frames(1);
    // Camera A goes live twice: at the start, and again when B is switched off. B is logged once,
    // with its blend, and C comes after logging was turned off.
    EXPECT_EQ(log.Count(LogLevel::Debug, "Camera brain on Main Camera: live camera A"), 2);
    EXPECT_EQ(log.Count(LogLevel::Debug, "live camera B (Linear blend over 0.5"), 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "live camera C"), 0) << "quiet unless asked";
}

TEST_F(RigTest, BlendsMoveFromTheOldCameraToTheNewByStyleAndTime) {
    struct Case {
        CameraBlendStyle style;
        float time;
        // With t as the share of the time gone by, linear gives t, ease-in t * t, ease-out 1 - (1
        // - t) * (1 - t), and ease-in-out 3t² - 2t³. At t = 0.25 that is 0.25, 0.0625, 0.4375 and
        // 0.15625. Over 0.5 s the same quarter second is already t = 0.5.
        float weightAfterQuarter, weightAfterHalf;  // of the new camera, after 0.25 s and 0.5 s
    } cases[] = {
        {CameraBlendStyle::Linear, 1.0f, 0.25f, 0.5f},
        {CameraBlendStyle::EaseInOut, 1.0f, 0.15625f, 0.5f},
        {CameraBlendStyle::EaseIn, 1.0f, 0.0625f, 0.25f},
        {CameraBlendStyle::EaseOut, 1.0f, 0.4375f, 0.75f},
        {CameraBlendStyle::Linear, 0.5f, 0.5f, 1.0f},
        {CameraBlendStyle::Linear, 0.0f, 1.0f, 1.0f},  // no time: a cut, never a division by zero
        {CameraBlendStyle::EaseInOut, -1.0f, 1.0f, 1.0f},
        {CameraBlendStyle::Cut, 3.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.style) + " over " + std::to_string(c.time));
        VirtualCamera* from = MakeCamera("From", 10, {0, 0, 0});
        Frames(1, 0.25);
        ExpectNear(CameraPosition(), {0, 0, 0});  // the first camera is a cut whatever the blend
        // Set only once the first camera is live, so that it governs the change to the second and
        // nothing before it.
        brain->defaultBlend = {c.style, c.time};
        VirtualCamera* to = MakeCamera("To", 20, {8, 0, 0});
        to->transform()->SetRotation(Quat::Euler(0, 90, 0));
        Frames(1, 0.25);
        // The cameras are 8 apart and the old one is at 0, so x is 8 times the new one's weight:
        // ease-in-out gives 1.25 after a quarter second.
        EXPECT_NEAR(CameraPosition().x, 8 * c.weightAfterQuarter, 1e-4f);
        Frames(1, 0.25);
        EXPECT_NEAR(CameraPosition().x, 8 * c.weightAfterHalf, 1e-4f);
        // Dividing by a blend time of 0 would show up here as a rotation that is not a number.
        EXPECT_FALSE(std::isnan(brain->transform()->Rotation().w));
        // Two more seconds, longer than any blend in the table, so the camera must have arrived
        // and the blend must have ended.
        Frames(8, 0.25);
        ExpectNear(CameraPosition(), {8, 0, 0});
        EXPECT_LT(Quat::Angle(brain->transform()->Rotation(), Quat::Euler(0, 90, 0)), 0.01f);
        EXPECT_FALSE(brain->IsBlending());
        // Both cameras go and the cut is put back, then one frame clears them away, so the next
        // case starts with no camera live.
        Object::Destroy(from->gameObject());
        Object::Destroy(to->gameObject());
        brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
        Frames(1, 0.25);
    }
}

TEST_F(RigTest, ABlendCutShortStartsFromWhereTheCameraIsAndAMovingOutgoingCameraIsFollowed) {
    VirtualCamera* a = MakeCamera("A", 10, {0, 0, 0});
    Frames(1, 0.25);
    brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
    VirtualCamera* b = MakeCamera("B", 20, {8, 0, 0});
    Frames(1, 0.25);
    EXPECT_NEAR(CameraPosition().x, 2.0f, 1e-4f);
    a->transform()->SetPosition({-4, 0, 0});  // A is still live behind B: the blend leaves from where it is now
    Frames(1, 0.25);
    // The blend is half done between A's new place, -4, and B at 8: -4 + 12 * 0.5 = 2. Had A's old
    // place been kept, x would be 4.
    EXPECT_NEAR(CameraPosition().x, -4 + 12 * 0.5f, 1e-4f);

    b->SetEnabled(false);  // back to A halfway: from the camera's pose (2), not from B
    Frames(1, 0.25);
    // A quarter of the way from 2 to -4 is 0.5. Starting from B at 8 instead would give 5, a
    // visible jump.
    EXPECT_NEAR(CameraPosition().x, 2 + (-4 - 2) * 0.25f, 1e-4f);
    // With these four frames the blend has had 1.25 s, more than its second, so the camera rests
    // on A.
    Frames(4, 0.25);
    EXPECT_NEAR(CameraPosition().x, -4.0f, 1e-4f);
}

TEST_F(RigTest, OrbitalFollowRecentersBehindTheTargetsHeadingAfterTheWait) {
    struct Case {
        float waitTime, recenteringTime, restSeconds;
        float expectedHeading;
    } cases[] = {
        {1.0f, 2.0f, 1.0f, 0.0f},                               // still waiting
        {1.0f, 2.0f, 2.0f, 45.0f},                              // half-way through the recentering
        {1.0f, 2.0f, 3.0f, 90.0f},                              // arrived
        {1.0f, 2.0f, 5.0f, 90.0f},                              // and stays there
        {1.0f, 0.0f, 0.75f, 0.0f},  {1.0f, 0.0f, 1.0f, 90.0f},  // no recentering time: at once
        {0.0f, 0.0f, 0.25f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wait " + std::to_string(c.waitTime) + " time " + std::to_string(c.recenteringTime) + " after " +
                     std::to_string(c.restSeconds));
        Transform* target = MakeTarget({1, 0, 2}, 90.0f);  // facing +x
        VirtualCamera* cam = MakeCamera("Orbit", 10);
        auto* body = cam->gameObject()->AddComponent<OrbitalFollowBody>();
        body->followOffset = {0, 2, -5};
        body->recentering = {true, c.waitTime, c.recenteringTime};
        cam->SetFollow(target);
        // The rest time in frames of a quarter second: 3 s gives 12. Rounding keeps a small float
        // error from costing a frame.
        Frames(int(std::lround(c.restSeconds / 0.25f)), 0.25);
        EXPECT_NEAR(body->horizontalAxis.value, c.expectedHeading, 1e-3f);
        // The camera stands at the target plus the offset turned by the heading. At 90 degrees (0,
        // 2, -5) turns into (-5, 2, 0), and from the target at (1, 0, 2) that gives (-4, 2, 2).
        const glm::quat heading = Quat::AngleAxis(c.expectedHeading, Vec3::Up);
        ExpectNear(CameraPosition(), glm::vec3(1, 0, 2) + Quat::Rotate(heading, {0, 2, -5}), 1e-3f);
        // Target and camera go before the next case makes its own, or two cameras of equal
        // priority would compete.
        Object::Destroy(target->gameObject());
        Object::Destroy(cam->gameObject());
        Frames(1);
    }
    // Recentered, the offset sits behind the target: 5 back along its forward (+x).
    Transform* target = MakeTarget({1, 0, 2}, 90.0f);
    VirtualCamera* cam = MakeCamera("Orbit", 10);
    auto* body = cam->gameObject()->AddComponent<OrbitalFollowBody>();
    body->followOffset = {0, 2, -5};
    body->recentering = {true, 0.0f, 0.0f};
    cam->SetFollow(target);
    Frames(1);
    ExpectNear(CameraPosition(), {-4, 2, 2}, 1e-3f);
    // There is no aim component here, so the camera looks level along the heading. Looking at the
    // target from 2 above it would tilt the view down.
    ExpectNear(brain->transform()->Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(RigTest, HorizontalAxisRampsByItsTimesAndInputHoldsOffRecentering) {
    struct Case {
        const char* what;
        float accelTime, decelTime;
        std::vector<float> inputs;    // one per 0.25 s frame
        // The speed changes first and then moves the axis. At 100 degrees a second, ramping over
        // 0.5 s, the first frame reaches speed 50 and adds 12.5, and the second reaches 100 and
        // adds 25, giving 37.5. Slowing down works the same way: full speed adds 25, the next
        // frame at speed 50 adds 12.5, and after that the axis stands still.
        std::vector<float> headings;  // the axis value after each frame
    } cases[] = {
        {"ramps up over 0.5 s", 0.5f, 0.5f, {1, 1, 1}, {12.5f, 37.5f, 62.5f}},
        {"no acceleration time: full speed at once", 0.0f, 0.5f, {1, 1}, {25, 50}},
        {"slows down over the deceleration time", 0.0f, 0.5f, {1, 0, 0, 0}, {25, 37.5f, 37.5f, 37.5f}},
        {"no deceleration time: stops at once", 0.0f, 0.0f, {-1, 0}, {-25, -25}},
        {"input beyond 1 counts as 1", 0.0f, 0.0f, {5}, {25}},
        {"a time that is not a number acts at once", std::nanf(""), std::nanf(""), {1, 0}, {25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform* target = MakeTarget({0, 0, 0}, 0.0f);
        VirtualCamera* cam = MakeCamera("Orbit", 10);
        auto* body = cam->gameObject()->AddComponent<OrbitalFollowBody>();
        body->horizontalAxis.maxSpeed = 100.0f;
        body->horizontalAxis.accelTime = c.accelTime;
        body->horizontalAxis.decelTime = c.decelTime;
        // The longest case lasts one second, so a wait of 10 s keeps recentering out of these
        // numbers.
        body->recentering = {true, 10.0f, 0.0f};
        cam->SetFollow(target);
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            body->horizontalAxis.inputValue = c.inputs[i];
            Frames(1, 0.25);
            EXPECT_NEAR(body->horizontalAxis.value, c.headings[i], 1e-3f) << "frame " << i;
        }
        Object::Destroy(target->gameObject());
        Object::Destroy(cam->gameObject());
        Frames(1);
    }

    // While a finger turns the orbit, recentering waits; it starts counting when the axis rests.
    Transform* target = MakeTarget({0, 0, 0}, 0.0f);
    VirtualCamera* cam = MakeCamera("Orbit", 10);
    auto* body = cam->gameObject()->AddComponent<OrbitalFollowBody>();
    body->horizontalAxis = {0, 0, 100, 0, 0};
    body->recentering = {true, 0.5f, 0.0f};
    cam->SetFollow(target);
    body->horizontalAxis.inputValue = 1;
    // One second of turning at 25 degrees a frame. That is twice the wait of 0.5 s, yet the axis
    // reaches the full 100, so time spent turning does not count as waiting.
    Frames(4, 0.25);
    EXPECT_NEAR(body->horizontalAxis.value, 100, 1e-3f);
    body->horizontalAxis.inputValue = 0;
    // At rest for 0.25 s: still short of the wait. The next frame completes the 0.5 s and, with no
    // recentering time, the axis returns to 0 at once.
    Frames(1, 0.25);
    EXPECT_NEAR(body->horizontalAxis.value, 100, 1e-3f);
    Frames(1, 0.25);
    EXPECT_NEAR(body->horizontalAxis.value, 0, 1e-3f);
    body->recentering.enabled = false;  // recentering off: the turned orbit stays
    body->horizontalAxis.inputValue = -1;
    Frames(1, 0.25);
    body->horizontalAxis.inputValue = 0;
    // Two seconds at rest, four times the wait, without the axis moving back from -25.
    Frames(8, 0.25);
    EXPECT_NEAR(body->horizontalAxis.value, -25, 1e-3f);
}

TEST_F(RigTest, AimBodyLooksAtTheTrackedPointInTheTargetsOwnAxes) {
    struct Case {
        float targetYaw;
        glm::vec3 offset;
        glm::vec3 expectedForward;
    } cases[] = {
        {0, {0, 0, 0}, {0, 0, 1}},
        {0, {10, 0, 0}, glm::normalize(glm::vec3(10, 0, 10))},
        {90, {0, 0, 10}, glm::normalize(glm::vec3(10, 0, 10))},  // the offset turns with the target
        {0, {0, 10, 0}, glm::normalize(glm::vec3(0, 10, 10))},
        // The tracked point is where the camera stands: it keeps the rotation it had.
        {90, {10, 0, 0}, glm::normalize(glm::vec3(0, 10, 10))},
    };
    Transform* target = MakeTarget({0, 0, 10});
    VirtualCamera* cam = MakeCamera("Aim", 10, {0, 0, 0});
    auto* aim = cam->gameObject()->AddComponent<AimBody>();
    cam->SetLookAt(target);
    for (const Case& c : cases) {
        target->SetRotation(Quat::Euler(0, c.targetYaw, 0));
        aim->trackedObjectOffset = c.offset;
        Frames(1);
        ExpectNear(brain->transform()->Forward(), c.expectedForward, 1e-4f);
    }
}

TEST_F(RigTest, TargetGroupCentreIsWeightedAndDestroyedMembersDropOut) {
    TargetGroup* group = world->CreateGameObject("Group")->AddComponent<TargetGroup>();
    Transform* a = MakeTarget({0, 0, 0});
    Transform* b = MakeTarget({4, 0, 0});
    Transform* c = MakeTarget({0, 0, 100});
    group->AddMember(a, 1.0f, 1.0f);
    group->AddMember(b, 3.0f, 2.0f);
    group->AddMember(c, 0.0f, 1.0f);  // no weight: counts for nothing
    Frames(1);
    // The weighted mean is (0 * 1 + 4 * 3) / 4 = 3. The third target, 100 away, has no weight and
    // does not pull the centre.
    ExpectNear(group->WeightedCenter(), {3, 0, 0});
    ExpectNear(group->transform()->Position(), {3, 0, 0});
    // The radius is the largest distance from the centre plus the member's own radius: 3 + 1 for
    // the first member against 1 + 2 for the second. The target without weight is left out here
    // too.
    EXPECT_NEAR(group->BoundingRadius(), 4.0f, 1e-4f);  // a is 3 away with radius 1

    group->AddMember(b, 1.0f, 2.0f);  // already there: new weight, no second entry
    EXPECT_EQ(group->targets.size(), 3u);
    // The weights are now 1 and 1, so the centre is (0 + 4) / 2 = 2. It is worked out when asked
    // for, without a frame.
    ExpectNear(group->WeightedCenter(), {2, 0, 0});

    Object::Destroy(b->gameObject());
    Frames(1);  // b goes at the end of this frame: the centre leaves it out at once
    ExpectNear(group->WeightedCenter(), {0, 0, 0});
    Frames(1);  // and the next update drops it from the list
    EXPECT_EQ(group->FindMember(a), 0);
    // The first target and the one without weight remain; only the destroyed one was removed.
    EXPECT_EQ(group->targets.size(), 2u);
    ExpectNear(group->transform()->Position(), {0, 0, 0});

    group->RemoveMember(a);
    // One entry is still in the list, but its weight is 0, and a group without any weight counts
    // as empty.
    EXPECT_TRUE(group->IsEmpty());
    // The target is no longer a member, so moving it must not drag the group along.
    a->SetPosition({50, 0, 0});
    Frames(1);
    ExpectNear(group->transform()->Position(), {0, 0, 0});  // empty: it stays
    EXPECT_EQ(group->BoundingRadius(), 0.0f);

    // A camera following the group films its centre.
    group->AddMember(a, 1.0f, 1.0f);
    VirtualCamera* cam = MakeCamera("Group cam", 10);
    auto* body = cam->gameObject()->AddComponent<OrbitalFollowBody>();
    body->followOffset = {0, 0, -3};
    cam->SetFollow(group->transform());
    // A single frame has to carry the change all the way: the group moves to (50, 0, 0), the
    // virtual camera takes its place from the group, and the brain follows. If the camera were
    // updated before the group, it would still be placed around the origin.
    Frames(1);
    ExpectNear(CameraPosition(), {50, 0, -3});
}

TEST_F(RigTest, SceneDataConfiguresEveryPartOfTheRig) {
    WriteContent({{"build.json", R"({"scenes": ["Rig", "Bad"]})"},
                  {"scenes/Rig.json", R"({"objects": [
                     {"id": "hero", "name": "Hero", "transform": {"position": [0, 0, 5]}},
                     {"id": "group", "name": "Group", "components": [
                        {"type": "TargetGroup", "fields": {"targets": [{"target": {"ref": "hero"}, "weight": 2, "radius": 3}]}}]},
                     {"id": "vcam", "name": "Follow", "components": [
                        {"type": "VirtualCamera", "fields": {"priority": 7, "follow": {"ref": "hero"}, "lookAt": {"ref": "group"}}},
                        {"type": "OrbitalFollowBody", "fields": {"followOffset": [5.56, 2.39, 3.29], "headingBias": 110,
                           "recentering": {"enabled": true, "waitTime": 0.5, "recenteringTime": 0.25},
                           "horizontalAxis": {"accelTime": 0.5, "decelTime": 0.1, "maxSpeed": 200}}},
                        {"type": "AimBody", "fields": {"trackedObjectOffset": [1.36, 0.91, 0]}}]},
                     {"id": "cam", "name": "Gameplay Camera", "components": [
                        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Linear", "time": 0.75}}}]}
                   ]})"},
                  {"scenes/Bad.json", R"({"objects": [{"id": "cam", "name": "C", "components": [
                        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Wobble"}}}]}]})"}});
    // Opening succeeds although "Bad" is among the scenes; its wrong blend style comes to light
    // only when that scene is loaded further down.
    OpenContent();
    world->Scenes().LoadNow("Rig", LoadSceneMode::Single);
    auto* vcam = world->FindByName("Follow")->GetComponent<VirtualCamera>();
    auto* loadedBrain = world->FindByName("Gameplay Camera")->GetComponent<CameraBrain>();
    auto* group = world->FindByName("Group")->GetComponent<TargetGroup>();
    // All three components are needed from here on, so the test stops if one was not found.
    ASSERT_TRUE(vcam && loadedBrain && group);
    EXPECT_EQ(vcam->Priority(), 7);
    EXPECT_EQ(vcam->Follow(), world->FindByName("Hero")->transform());
    // A reference to an object's id fills a transform field with that object's transform, here the
    // group's.
    EXPECT_EQ(vcam->LookAt(), group->transform());
    OrbitalFollowBody* body = vcam->GetOrbitalBody();
    ASSERT_NE(body, nullptr);
    ExpectNear(body->followOffset, {5.56f, 2.39f, 3.29f});
    EXPECT_EQ(body->headingBias, 110.0f);
    EXPECT_TRUE(body->recentering.enabled);
    EXPECT_EQ(body->recentering.waitTime, 0.5f);
    EXPECT_EQ(body->recentering.recenteringTime, 0.25f);
    EXPECT_EQ(body->horizontalAxis.accelTime, 0.5f);
    EXPECT_EQ(body->horizontalAxis.maxSpeed, 200.0f);
    ASSERT_NE(vcam->GetAimBody(), nullptr);
    ExpectNear(vcam->GetAimBody()->trackedObjectOffset, {1.36f, 0.91f, 0});
    EXPECT_EQ(loadedBrain->DefaultBlend().style, CameraBlendStyle::Linear);
    EXPECT_EQ(loadedBrain->DefaultBlend().time, 0.75f);
    ASSERT_EQ(group->targets.size(), 1u);
    EXPECT_EQ(group->targets[0].weight, 2.0f);
    Frames(1);
    // The loaded camera is the only virtual one, so this shows that the parts work together once
    // loaded, beyond having the right field values.
    EXPECT_EQ(loadedBrain->ActiveVirtualCamera(), vcam);

    try {
        world->Scenes().LoadNow("Bad", LoadSceneMode::Single);
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown value \"Wobble\""), std::string::npos) << e.what();
    }
}
