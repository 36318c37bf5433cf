/*
 * Exercises small scene components that wait, scale, copy, destroy, reparent, enable children,
 * stop bodies and react to a stored preference. Many act on being enabled, so a test often builds
 * the object inactive, sets its fields and then activates it. The fixture's helpers attach
 * listeners that record firing times and finished transforms in shared lists, which the tests read
 * after stepping frames. Unless a length is given, 60 frames make one second.
 */
#include "support/GameFixture.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/blocks/ChildEnabler.h"
#include "game/blocks/CreateCopyObject.h"
#include "game/blocks/DestroyAfterTime.h"
#include "game/blocks/ParentSetter.h"
#include "game/blocks/PrefCondition.h"
#include "game/blocks/RigidBodyUtils.h"
#include "game/blocks/ScaleTransition.h"
#include "game/blocks/UnParent.h"
#include "game/blocks/WaitThenExecute.h"

using engine::GameObject;
using engine::LogLevel;

namespace scenetest {

// Activates an object from inside a frame's update phase.
class ActivateInUpdate : public engine::Component {
    ENGINE_COMPONENT(ActivateInUpdate, engine::Component)

public:
    void Update() override {
        if (engine::GameObject* g = target.Get()) g->SetActive(true);
        // Clearing the target makes this act once; otherwise it would activate the object again in
        // each later frame.
        target = nullptr;
    }
    engine::Ref<engine::GameObject> target;
};

}  // namespace scenetest

namespace {

// In each key the first number is the time and the second the value.
engine::AnimationCurve Curve(std::vector<engine::Keyframe> keys) {
    return engine::AnimationCurve(std::move(keys));
}

void ExpectVec(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class SceneActionsTest : public testing_support::GameTest {
protected:
    // A waiter whose firings are counted, with the frame time at each.
    WaitThenExecute* Waiter(float seconds, bool realTime) {
        GameObject* g = world->CreateGameObject("Waiter");
        // The wait begins on enabling, so the object stays inactive until its time, clock and
        // listener are set.
        g->SetActive(false);
        auto* w = g->AddComponent<WaitThenExecute>();
        w->waitTime = seconds;
        w->realTime = realTime;
        // Unscaled time is recorded because it goes on while the game is paused, so a firing
        // during a pause can still be dated.
        w->toExecute.AddListener(w, [this] { firedAt.push_back(engine::Time::UnscaledTime()); });
        g->SetActive(true);
        return w;
    }
    // An object with a collider to hand to the scale transition.
    engine::Collider* Touched(const glm::vec3& scale) {
        GameObject* g = world->CreateGameObject("Touched");
        g->transform()->SetLocalScale(scale);
        return g->AddComponent<engine::SphereCollider>();
    }
    ScaleTransition* Scaler(const glm::vec3& target, engine::AnimationCurve curve) {
        auto* s = world->CreateGameObject("Scaler")->AddComponent<ScaleTransition>();
        s->targetScale = target;
        s->animationCurve = std::move(curve);
        // The listener keeps the transform it is given, so a test can check both that the event
        // came once and which object it named.
        s->onCompleteScale.AddListener(s, [this](engine::Transform* t) { completed.push_back(t); });
        return s;
    }
    std::vector<float> firedAt;
    std::vector<engine::Transform*> completed;
};

TEST_F(SceneActionsTest, EnablingAgainHalfWayRestartsTheWholeWait) {
    WaitThenExecute* w = Waiter(1.0f, false);
    Frames(30);  // 0.5 s
    w->SetEnabled(false);
    w->SetEnabled(true);
    // 70 frames have now run, about 1.17 s, so a first wait that had survived would have fired at
    // 1 s.
    Frames(40);  // past where the first wait would have ended
    EXPECT_TRUE(firedAt.empty());
    Frames(40);
    ASSERT_EQ(firedAt.size(), 1u);
    // The second wait began at 0.5 s and lasts the full 1 s, so the firing falls at 1.5 s and not
    // at 1 s.
    EXPECT_NEAR(firedAt[0], 1.5f, 0.02f);
}

TEST_F(SceneActionsTest, DisablingAloneLeavesTheWaitRunningButDeactivatingEndsIt) {
    WaitThenExecute* w = Waiter(0.5f, false);
    w->SetEnabled(false);
    // 40 frames are about 0.67 s, past the 0.5 s wait.
    Frames(40);
    EXPECT_EQ(firedAt.size(), 1u) << "a disabled component's wait still fires";

    w->SetEnabled(true);  // a new wait
    Frames(10);
    w->gameObject()->SetActive(false);
    // Only about 0.17 s of the new wait had run at the deactivation. A full second more shows that
    // it was dropped and not merely held back.
    Frames(60);
    EXPECT_EQ(firedAt.size(), 1u) << "deactivating ends the wait without firing";
}

TEST_F(SceneActionsTest, APausedGameHoldsAScaledWaitButNotARealTimeOne) {
    engine::Time::SetTimeScale(0.0f);
    Waiter(1.0f, true);
    Waiter(1.0f, false);
    Frames(90);
    ASSERT_EQ(firedAt.size(), 1u) << "only the real-time wait fires while paused";
    // Both waits are of equal length, so the time of the firing shows that it belongs to the one
    // started on real time.
    EXPECT_NEAR(firedAt[0], 1.0f, 0.02f);
    engine::Time::SetTimeScale(1.0f);
    // The scaled wait made no progress during the pause and needs its whole second now; the extra
    // frame allows for rounding.
    Frames(61);
    EXPECT_EQ(firedAt.size(), 2u);
}

TEST_F(SceneActionsTest, AWaitOfNothingFiresOnTheNextFrame) {
    for (bool realTime : {false, true}) {
        firedAt.clear();
        Waiter(0.0f, realTime);
        EXPECT_TRUE(firedAt.empty()) << "not inside the enabling";
        Frames(1);
        EXPECT_EQ(firedAt.size(), 1u);
        Frames(5);
        EXPECT_EQ(firedAt.size(), 1u);

        // Enabled during a frame's update: not in that frame's routine phase either.
        firedAt.clear();
        WaitThenExecute* w = Waiter(0.0f, realTime);
        // Deactivating at once ends the wait that Waiter has just started, so a firing below can
        // come only from the activation in the switcher's update.
        w->gameObject()->SetActive(false);
        world->CreateGameObject("Switcher")->AddComponent<scenetest::ActivateInUpdate>()->target = w->gameObject();
        // The switcher activates the waiter during this frame's update. A wait that ran in the
        // same frame's routine phase would fire here, one frame too early.
        Frames(1);
        EXPECT_TRUE(firedAt.empty()) << "realTime " << realTime;
        Frames(1);
        EXPECT_EQ(firedAt.size(), 1u) << "realTime " << realTime;
    }
}

TEST_F(SceneActionsTest, ScalingFollowsTheCurveClampedAndSnapsToTheTarget) {
    // Overshoots 1 and dips below 0 on the way.
    ScaleTransition* s =
        Scaler(glm::vec3(3.0f), Curve({{0, 0, 0, 0}, {0.3f, 1.6f, 0, 0}, {0.6f, -0.7f, 0, 0}, {1.0f, 0.8f, 0, 0}}));
    engine::Collider* c = Touched(glm::vec3(1.0f));
    s->Listener_ScaleObject(c);
    // The curve ends at 1 s, which is 60 frames. Checking stops two frames before that, so the
    // scale is still in progress and the event must not have come yet.
    for (int i = 0; i < 58; ++i) {
        const glm::vec3 scale = c->transform()->LocalScale();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(scale[axis], 1.0f - 1e-5f) << "frame " << i;
            EXPECT_LE(scale[axis], 3.0f + 1e-5f) << "frame " << i;
        }
        EXPECT_TRUE(completed.empty()) << "frame " << i;
        Frames(1);
    }
    Frames(5);
    // The curve's last value alone would leave the scale at 1 + 2 * 0.8 = 2.6, so the exact 3 has
    // to come from a final assignment.
    EXPECT_EQ(c->transform()->LocalScale(), glm::vec3(3.0f)) << "snapped exactly, although the curve ends at 0.8";
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], c->transform());
}

TEST_F(SceneActionsTest, ScalingEndsAtOnceWhenThereIsNothingToAnimate) {
    struct Case {
        const char* what;
        glm::vec3 start;
        engine::AnimationCurve curve;
    };
    const std::vector<Case> cases = {
        {"already at the default target (0, 0, 0)", glm::vec3(0.0f), Curve({{0, 0, 0, 0}, {1, 1, 0, 0}})},
        {"a curve whose last key is at 0", glm::vec3(2.0f), Curve({{0, 0.5f, 0, 0}})},
    };
    for (const Case& c : cases) {
        completed.clear();
        ScaleTransition* s = Scaler(glm::vec3(0.0f), c.curve);
        engine::Collider* touched = Touched(c.start);
        const std::size_t routines = world->RunningRoutineCount();
        s->Listener_ScaleObject(touched);
        // No frame is stepped in this test, so the scale and the event must both be done inside
        // the call, with no routine started.
        EXPECT_EQ(world->RunningRoutineCount(), routines) << c.what;
        EXPECT_EQ(touched->transform()->LocalScale(), glm::vec3(0.0f)) << c.what;
        ASSERT_EQ(completed.size(), 1u) << c.what;
        EXPECT_EQ(completed[0], touched->transform()) << c.what;
    }
}

TEST_F(SceneActionsTest, AnEmptyCurveIsAnErrorBeforeAnyRoutineAndTheScaleIsKept) {
    ScaleTransition* s = Scaler(glm::vec3(0.0f), engine::AnimationCurve());
    engine::Collider* c = Touched(glm::vec3(2.0f));
    const std::size_t routines = world->RunningRoutineCount();
    s->Listener_ScaleObject(c);
    // The error has to come before a routine is started; the frames below then confirm that
    // nothing changes the scale later.
    EXPECT_EQ(world->RunningRoutineCount(), routines);
    EXPECT_EQ(log.Count(LogLevel::Error, "the curve has no keys"), 1);
    Frames(3);
    EXPECT_EQ(c->transform()->LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(completed.empty());
}

TEST_F(SceneActionsTest, AnObjectDestroyedWhileScalingEndsItWithoutTheEvent) {
    ScaleTransition* s = Scaler(glm::vec3(0.0f), Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
    engine::Collider* c = Touched(glm::vec3(1.0f));
    s->Listener_ScaleObject(c);
    Frames(10);
    // The transition is about 0.17 s into its 1 s. The routine has to notice that its object is
    // gone, since using the dead transform would be an error and raising the event would hand it
    // to listeners.
    world->Destroy(c->gameObject());
    // This runs past the moment when the transition would have ended.
    Frames(70);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The three ways scene data calls CreateCopy, and a missing template.
TEST_F(SceneActionsTest, CopiesGoToTheRootOrUnderAParentAsTheBindingSays) {
    // The four bindings run in order when Buttons is activated: no parent, a Transform as parent,
    // an object as parent, and a maker without a template. The argument's form picks the overload,
    // and the test tells the results apart by where the copies hang.
    WriteContent({{"build.json", R"({"scenes": ["S"]})"},
                  {"templates/Crate.json", R"({"objects": [{"id": "c", "name": "Crate", "active": false}]})"},
                  {"scenes/S.json", R"({"objects": [
        {"id": "maker", "name": "Maker", "transform": {"position": [1, 2, 3], "euler": [0, 90, 0]},
         "components": [{"type": "CreateCopyObject", "fields": {"toCopy": {"asset": "Crate"},
                                                                "childPositionOffset": [0, 1, 0]}}]},
        {"id": "empty", "name": "Empty", "components": [{"type": "CreateCopyObject"}]},
        {"id": "shelf", "name": "Shelf", "transform": {"position": [10, 0, 0]}},
        {"id": "buttons", "name": "Buttons", "components": [{"type": "MonoEvents", "fields": {
            "onActivated": [
                {"target": {"ref": "maker", "component": "CreateCopyObject"}, "method": "CreateCopy", "arg": null},
                {"target": {"ref": "maker", "component": "CreateCopyObject"}, "method": "CreateCopy",
                 "arg": {"ref": "shelf", "component": "Transform"}},
                {"target": {"ref": "maker", "component": "CreateCopyObject"}, "method": "CreateCopy",
                 "arg": {"ref": "shelf"}},
                {"target": {"ref": "empty", "component": "CreateCopyObject"}, "method": "CreateCopy", "arg": null}
            ]}}]}
    ]})"}});
    OpenContent();
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    Frames(1);
    std::vector<GameObject*> crates;
    world->ForEachObject(
        [&](GameObject& g) {
            // Matching the start of the name finds a copy whether or not something is appended to
            // the template's name.
            if (g.Name().rfind("Crate", 0) == 0) crates.push_back(&g);
            return true;
        },
        true);
    // Three of the four calls have a template. Two of the three copies stay inactive, so the walk
    // above must reach inactive objects too.
    ASSERT_EQ(crates.size(), 3u);
    GameObject* atRoot = nullptr;
    for (GameObject* g : crates)
        if (!g->transform()->Parent()) atRoot = g;
    ASSERT_NE(atRoot, nullptr);
    // A copy at the root takes the maker's position and rotation. The child offset of (0, 1, 0) is
    // not added, or y would be 3.
    ExpectVec(atRoot->transform()->Position(), glm::vec3(1, 2, 3), "at the maker");
    EXPECT_NEAR(atRoot->transform()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(atRoot->ActiveSelf());
    GameObject* shelf = world->FindByName("Shelf");
    ASSERT_EQ(shelf->transform()->ChildCount(), 2);
    // Children stand in the order in which the bindings ran, so index 0 is from the Transform form
    // and index 1 from the object form.
    GameObject* underTransform = shelf->transform()->GetChild(0)->gameObject();
    GameObject* underObject = shelf->transform()->GetChild(1)->gameObject();
    for (GameObject* g : {underTransform, underObject}) {
        // Under a parent the copy gets the child offset as its local position and no local
        // rotation, so the maker's 90 degree turn must not carry over.
        EXPECT_EQ(g->transform()->LocalPosition(), glm::vec3(0, 1, 0));
        EXPECT_EQ(g->transform()->LocalRotation(), glm::quat(1, 0, 0, 0));
    }
    EXPECT_FALSE(underTransform->ActiveSelf()) << "an inactive template's copy under a transform stays inactive";
    EXPECT_TRUE(underObject->ActiveSelf()) << "the object form activates the copy";
    EXPECT_EQ(log.Count(LogLevel::Error, "no template to copy"), 1);
}

TEST_F(SceneActionsTest, DestroyAfterTimeTakesItsOwnObjectOrTheNamedOneWhenDue) {
    GameObject* self = world->CreateGameObject("Self");
    self->AddComponent<DestroyAfterTime>();
    GameObject* holder = world->CreateGameObject("Holder");
    GameObject* victim = world->CreateGameObject("Victim");
    auto* timed = holder->AddComponent<DestroyAfterTime>();
    timed->timeToWait = 1.0f;
    timed->objectToDestroy = victim;
    // These references turn false once their object is destroyed, which the raw pointers cannot
    // show.
    engine::Ref<GameObject> selfRef(self), victimRef(victim);
    Frames(1);
    EXPECT_FALSE(selfRef) << "the defaults destroy its own object at the end of its first frame";
    // 56 frames have run by now, about 0.93 s, so the victim must still exist; the next ten take
    // it past 1 s.
    Frames(55);
    EXPECT_TRUE(victimRef);
    Frames(10);
    EXPECT_FALSE(victimRef);
    // Naming another object spares the component's own one.
    EXPECT_NE(world->FindByName("Holder"), nullptr);
}

TEST_F(SceneActionsTest, DestroyOnContactTakesTheOtherSidesBody) {
    GameObject* body = world->CreateGameObject("Body");
    body->AddComponent<engine::Rigidbody>()->isKinematic = true;
    GameObject* part = world->CreateGameObject("Part");
    // The collider sits on a child of the object with the rigid body, so destroying just the
    // collider's object would leave Body alive and fail the test.
    part->transform()->SetParent(body->transform(), false);
    auto* collider = part->AddComponent<engine::SphereCollider>();
    auto* d = world->CreateGameObject("Trap")->AddComponent<DestroyAfterTime>();
    // A long wait keeps the component's own timer out of the single frame that is stepped.
    d->timeToWait = 100.0f;
    engine::Ref<GameObject> bodyRef(body);
    d->Listener_DestroyObject(collider);
    EXPECT_TRUE(bodyRef) << "at the end of the frame";
    Frames(1);
    EXPECT_FALSE(bodyRef);
}

TEST_F(SceneActionsTest, ParentSetterKeepsTheWorldPoseOrResetsTheLocalOne) {
    for (bool reset : {false, true}) {
        GameObject* parent = world->CreateGameObject("Parent");
        parent->transform()->SetPosition(glm::vec3(5, 0, 0));
        // The parent is moved, turned and scaled, so a child attached without any correction would
        // visibly change its world pose and size.
        parent->transform()->SetLocalEulerAngles(glm::vec3(0, 90, 0));
        parent->transform()->SetLocalScale(glm::vec3(2.0f));
        GameObject* child = world->CreateGameObject("Child");
        child->transform()->SetPosition(glm::vec3(1, 2, 3));
        auto* setter = world->CreateGameObject("Setter")->AddComponent<ParentSetter>();
        setter->parent = parent->transform();
        setter->SetChild(child->transform());
        setter->resetPosition = reset;
        log.Clear();
        setter->Listener_SetUp();
        EXPECT_EQ(child->transform()->Parent(), parent->transform());
        EXPECT_EQ(log.Count(LogLevel::Debug, "SetUp"), 1);
        if (reset) {
            EXPECT_EQ(child->transform()->LocalPosition(), glm::vec3(0.0f));
            EXPECT_EQ(child->transform()->LocalRotation(), glm::quat(1, 0, 0, 0));
        } else {
            ExpectVec(child->transform()->Position(), glm::vec3(1, 2, 3), "stays where it is in the world");
            // Under a parent scaled by 2 the child's local scale has to become 0.5 for its world
            // size to stay 1.
            ExpectVec(child->transform()->LossyScale(), glm::vec3(1.0f), "and keeps its size");
        }
    }
}

TEST_F(SceneActionsTest, UnParentDetachesAndNamesTheChildAfterItsParent) {
    GameObject* gate = world->CreateGameObject("Gate");
    gate->transform()->SetPosition(glm::vec3(0, 0, 4));
    GameObject* child = world->CreateGameObject("Bar");
    child->transform()->SetParent(gate->transform(), false);
    child->transform()->SetLocalPosition(glm::vec3(1, 0, 0));
    child->AddComponent<UnParent>();
    GameObject* loose = world->CreateGameObject("Loose");
    loose->AddComponent<UnParent>();
    // The detaching and renaming happen within this first frame. The parent's name has to be read
    // before the link is cut, or there would be nothing to name the child after.
    Frames(1);
    EXPECT_EQ(child->Name(), "Gate's Child");
    EXPECT_EQ(child->transform()->Parent(), nullptr);
    // The parent's z of 4 and the local x of 1 add up to (1, 0, 4), which is now the child's own
    // position.
    ExpectVec(child->transform()->Position(), glm::vec3(1, 0, 4), "keeps its world pose");
    // An object without a parent keeps its name, and the component must cope with the missing
    // parent.
    EXPECT_EQ(loose->Name(), "Loose");
}

TEST_F(SceneActionsTest, ChildEnablerStopsAtAnIndexPastTheChildren) {
    GameObject* holder = world->CreateGameObject("Holder");
    // The children are switched as the holder becomes active, so the indices and the flag must be
    // set before that.
    holder->SetActive(false);
    std::vector<GameObject*> kids;
    for (const char* name : {"A", "B", "C"}) {
        kids.push_back(world->CreateGameObject(name));
        kids.back()->transform()->SetParent(holder->transform(), false);
    }
    auto* enabler = holder->AddComponent<ChildEnabler>();
    // Indices are taken in the order given: 2 and 0 are switched off, 7 is past the three children
    // and ends the walk, and so 1 stays on.
    enabler->childIndex = {2, 0, 7, 1};
    enabler->enable = false;
    holder->SetActive(true);
    EXPECT_FALSE(kids[2]->ActiveSelf());
    EXPECT_FALSE(kids[0]->ActiveSelf());
    // ActiveSelf reads the child's own flag, so the holder's state does not affect this check.
    EXPECT_TRUE(kids[1]->ActiveSelf()) << "the index after the bad one is not reached";
    EXPECT_EQ(log.Count(LogLevel::Error, "no child at index 7"), 1);
}

TEST_F(SceneActionsTest, ZeroVelocityStopsTheBodyButLeavesItsSpin) {
    GameObject* g = world->CreateGameObject("Ball");
    auto* body = g->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    g->AddComponent<engine::SphereCollider>();
    auto* utils = g->AddComponent<RigidBodyUtils>();
    body->SetVelocity(glm::vec3(3, 0, 1));
    body->SetAngularVelocity(glm::vec3(0, 2, 0));
    utils->Listener_SetZeroVelocity();
    // No physics step runs between the calls, so drag or contacts cannot account for the zero
    // velocity.
    ExpectVec(body->Velocity(), glm::vec3(0.0f), "stopped");
    ExpectVec(body->AngularVelocity(), glm::vec3(0, 2, 0), "still spinning");

    auto* bodiless = world->CreateGameObject("Nothing")->AddComponent<RigidBodyUtils>();
    // Without a rigid body the call reports an error and returns, so a wrongly bound event does
    // not crash.
    bodiless->Listener_SetZeroVelocity();
    EXPECT_EQ(log.Count(LogLevel::Error, "no rigid body"), 1);
}

TEST_F(SceneActionsTest, PrefConditionRaisesTheStoredFlagAtEachEnabling) {
    GameObject* g = world->CreateGameObject("Door");
    g->SetActive(false);
    auto* cond = g->AddComponent<PrefCondition>();
    cond->prefName = "DoorOpen";
    std::string heard;
    cond->onConditionTrue.AddListener(cond, [&] { heard += "T"; });
    cond->onConditionFalse.AddListener(cond, [&] { heard += "F"; });
    // Switching off first makes each call a real activation, even when the object is already
    // active.
    auto enable = [&] {
        g->SetActive(false);
        g->SetActive(true);
    };
    enable();  // nothing stored
    cond->Listener_SetCondition(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DoorOpen"), 1);
    enable();
    cond->Listener_SetCondition(false);
    // The default of -1 tells a stored 0 from a missing key, so this shows that false is written
    // and not erased.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DoorOpen", -1), 0);
    enable();
    engine::PlayerPrefs::SetInt("DoorOpen", 2);  // only 1 means true
    enable();
    // The letters are from the four enablings: nothing stored, 1, 0 and 2. Setting the condition
    // adds no letter, so storing a value does not raise an event by itself.
    EXPECT_EQ(heard, "FTFF");
}

}  // namespace
