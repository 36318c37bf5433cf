/*
 * Runs animators and constraints through whole world frames and checks what scripts and transforms
 * end up with. State behaviours and clip event handlers append to one shared journal, so the order
 * of its lines is the order of the callbacks. The fixture registers the behaviour class and
 * empties the journal before each test, and MakeAnimator then puts a controller and an event
 * receiver on one object.
 */
#include "support/WorldFixture.h"

#include <string>
#include <vector>

#include "engine/anim/AnimClasses.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ContentError.h"

namespace animtest {

using namespace engine;

// One list for the whole process, reached by behaviours and handlers that hold no pointer to the
// fixture. It outlives a test, so it has to be emptied between checks.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Notes the state callbacks it gets, tagged with its `label` field.
class JournalBehaviour : public StateMachineBehaviour {
public:
    std::string label;
    // Ties the member to the "label" key of a behaviour's "fields" object in the controller text:
    // {"label": "calm"} leads to journal lines such as "enter calm Idle".
    template <class V>
    void Visit(V& v) {
        v("label", label);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override {
        Journal().push_back("enter " + label + " " + i.Name());
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& i, int) override {
        Journal().push_back("update " + label + " " + i.Name());
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& i, int) override {
        Journal().push_back("exit " + label + " " + i.Name());
    }
};

// Receives clip events by handler name.
class EventReceiver : public Component {
    ENGINE_COMPONENT(EventReceiver, Component)

public:
    static void Bind(ClassBuilder<EventReceiver>& b) {
        // These strings are what a clip event's "function" has to match. Footstep takes the
        // event's "int" value, so "int": 2 is journalled as "footstep 2".
        b.Handler("A_M_Throw", &EventReceiver::A_M_Throw).Handler("Footstep", &EventReceiver::Footstep);
    }
    void A_M_Throw() {
        // The state comes from a static call because the handler is given no animator. The null
        // branch keeps a missing state visible in the journal as "nothing".
        const AnimatorStateInfo* info = Animator::MessageStateInfo();
        Journal().push_back(std::string("throw during ") + (info ? info->Name() : "nothing"));
    }
    void Footstep(int foot) { Journal().push_back("footstep " + std::to_string(foot)); }
};

// Event times are seconds into the clip, while exitTime is a fraction of it: with length 0.4,
// exitTime 1 is reached after 0.4 s.
const char* kThrower = R"({
  "parameters": [{"name": "Throw", "type": "Trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "calm"}}],
     "transitions": [{"to": "Throw", "conditions": [{"parameter": "Throw", "mode": "If"}]}]},
    {"name": "Throw", "length": 0.4,
     "events": [{"time": 0.2, "function": "A_M_Throw"}, {"time": 0.3, "function": "Footstep", "int": 2}],
     "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "arm"}}],
     "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}
  ]})";

class AnimatorComponentTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterAnimClasses();
        // The string must equal the "type" used in the controller text.
        StateMachineBehaviourRegistry::Register<JournalBehaviour>("JournalBehaviour");
        Journal().clear();
    }

    // EXPECT is used because a fatal ASSERT cannot return from a function with a result. After a
    // failed parse the animator is still built, with a null controller in its asset.
    Animator* MakeAnimator(const char* text) {
        auto asset = std::make_shared<AnimatorControllerAsset>();
        std::string error;
        asset->controller = AnimatorController::Parse(text, error);
        EXPECT_TRUE(asset->controller) << error;
        GameObject* g = world->CreateGameObject("Thrower");
        g->AddComponent<EventReceiver>();
        auto* a = g->AddComponent<Animator>();
        a->runtimeAnimatorController = asset;
        return a;
    }
};

TEST_F(AnimatorComponentTest, TriggerDrivesStatesBehavioursSeeThemAndClipEventsReachHandlersByName) {
    Animator* anim = MakeAnimator(kThrower);
    // The first frame only enters Idle; updates begin with the second.
    Frames(2, 0.1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enter calm Idle", "update calm Idle"}));
    Journal().clear();

    anim->SetTrigger("Throw");
    Frames(6, 0.1);  // into Throw, its two events, and back to Idle after 0.4 s
    // Frame by frame: 1 leaves Idle and enters Throw at time 0, 2 updates at 0.1, 3 fires the 0.2
    // event before its update, 4 does the same at 0.3, 5 reaches 0.4 and goes back, 6 updates
    // Idle.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"exit calm Idle", "enter arm Throw", "update arm Throw", "throw during Throw",
                                        "update arm Throw", "footstep 2", "update arm Throw", "exit arm Throw",
                                        "enter calm Idle", "update calm Idle"}));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorComponentTest, EventWithoutReceiverIsAnErrorAndTimeScaleZeroHoldsTheMachine) {
    Animator* anim = MakeAnimator(R"({"states": [{"name": "Idle", "length": 1, "loop": true,
                                                  "events": [{"time": 0.5, "function": "Nobody"}]}]})");
    Frames(1, 0.1);
    Time::SetTimeScale(0.0f);
    // Two seconds of unscaled frames, enough for two loops if the machine ignored the time scale.
    Frames(20, 0.1);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
    Time::SetTimeScale(1.0f);
    Frames(5, 0.1);
    // Five more frames take the clip from 0.1 to 0.6, past the event at 0.5 once, so one error is
    // due.
    EXPECT_EQ(log.Count(LogLevel::Error, "AnimationEvent 'Nobody' has no receiver."), 1);
}

TEST_F(AnimatorComponentTest, ControllerAssetWithAnUnknownBehaviourIsAContentError) {
    WriteContent({{"build.json", R"({"scenes": []})"},
                  {"assets/anim.json", R"({"animatorControllers": {"Bad": {"states": [{"name": "A",
                     "behaviours": [{"type": "NoSuchBehaviour"}]}]}}})"}});
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked too.
    try {
        OpenContent();
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no state behaviour class named \"NoSuchBehaviour\""), std::string::npos)
            << e.what();
    }
}

TEST_F(AnimatorComponentTest, ConstraintsFollowTheirWeightedSources) {
    GameObject* a = world->CreateGameObject("A");
    a->transform()->SetPosition({4, 0, 0});
    GameObject* b = world->CreateGameObject("B");
    b->transform()->SetPosition({0, 0, 4});
    GameObject* follower = world->CreateGameObject("Follower");
    auto* pos = follower->AddComponent<PositionConstraint>();
    pos->AddSource({a->transform(), 1.0f});
    pos->AddSource({b->transform(), 1.0f});
    pos->translationOffset = {0, 1, 0};
    GameObject* watcher = world->CreateGameObject("Watcher");
    watcher->transform()->SetPosition({0, 0, -5});
    auto* look = watcher->AddComponent<LookAtConstraint>();
    look->AddSource({a->transform(), 1.0f});

    Frames(1);
    // Equal weights average (4,0,0) and (0,0,4) to (2,0,2), and the offset lifts that to (2,1,2).
    EXPECT_NEAR(glm::distance(follower->transform()->Position(), glm::vec3(2, 1, 2)), 0.0f, 1e-5f);
    glm::vec3 forward = watcher->transform()->Forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(4, 0, 5))), 1.0f, 1e-5f);

    pos->SetSource(1, {b->transform(), 0.0f});  // only A counts now
    pos->weight = 0.5f;                         // half way from rest (the origin)
    look->SetSource(0, {b->transform(), 1.0f});
    a->transform()->SetPosition({6, 0, 0});
    Frames(1);
    // The full target is A plus the offset, (6,1,0), and half of it is (3,0.5,0). Blending from
    // the follower's last position (2,1,2) would give (4,1,1) instead.
    EXPECT_NEAR(glm::distance(follower->transform()->Position(), glm::vec3(3, 0.5f, 0)), 0.0f, 1e-5f);
    forward = watcher->transform()->Forward();
    // B lies straight ahead of the watcher: from (0,0,-5) to (0,0,4) is purely +z.
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
}

}  // namespace animtest
