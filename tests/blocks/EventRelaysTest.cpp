/*
 * Checks components that pass engine callbacks on as events or messages: trigger and collision
 * relays, enable and disable events, and animator state messages. Most tests add listeners that
 * note what they hear in a local list or counter, then step the world and compare number and
 * order. Physics runs in steps of 0.02 s, so the frame lengths decide how many callbacks come. The
 * animator tests extend the same fixture with a controller whose state sends named messages to a
 * receiver on the animator's object.
 */
#include "support/GameFixture.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/blocks/AnimatorStateMessage.h"
#include "game/blocks/ColliderDetector.h"
#include "game/blocks/ColliderEvents.h"
#include "game/blocks/MonoDebug.h"
#include "game/blocks/MonoEvents.h"

using engine::GameObject;
using engine::LogLevel;

namespace relaystest {

// Receives the state messages by name and notes them with the state's time.
class MessageReceiver : public engine::Component {
    ENGINE_COMPONENT(MessageReceiver, engine::Component)

public:
    // Registers a handler for each name. The lambda copies the pointer, which stays valid because
    // it points to a string literal. A name that is not in this list, such as "TICK", finds no
    // handler, and one test depends on that.
    static void Bind(engine::ClassBuilder<MessageReceiver>& b) {
        for (const char* name : {"M_Enter1", "M_Enter2", "M_Exit1", "M_Exit2", "M_Half", "M_Tick"}) {
            b.HandlerFn(name, engine::ValueKind::None,
                        [name](MessageReceiver& r, const engine::Value&) { r.Note(name); });
        }
    }
    std::vector<std::string> heard;
    // Adds the state's time in tenths, rounded to the nearest: 0.55 becomes "@6" and 2.05 becomes
    // "@21". Without state information the bare name is noted.
    void Note(const std::string& name) {
        const engine::AnimatorStateInfo* info = engine::Animator::MessageStateInfo();
        heard.push_back(name + (info ? "@" + std::to_string(int(info->normalizedTime * 10.0f + 0.5f)) : ""));
    }
};

class EventRelaysTest : public testing_support::GameTest {
protected:
    // A trigger box of 4 units around the origin, so it reaches 2 units each way.
    GameObject* Zone(const char* name) {
        GameObject* g = world->CreateGameObject(name);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(4.0f);
        return g;
    }
    GameObject* Visitor(const char* name, const char* tag, const glm::vec3& at) {
        GameObject* g = world->CreateGameObject(name);
        g->SetTag(tag);
        g->transform()->SetPosition(at);
        // Kinematic, so neither gravity nor contact moves the visitor. It enters and leaves just
        // when a test places it.
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        return g;
    }
    // One frame of 0.02 s is one physics step, so n is also the number of steps.
    void Steps(int n) { Frames(n, 0.02); }
};

TEST_F(EventRelaysTest, DetectorPassesOnlyTheListedTagExactly) {
    // The tag has to match in full, including upper and lower case. One match in the list is
    // enough, and an empty list lets nothing through.
    struct Case {
        std::vector<std::string> tags;
        const char* visitorTag;
        bool passes;
    };
    const Case cases[] = {
        {{"Player"}, "Player", true},          {{"Player"}, "player", false}, {{"Player"}, "Enemy", false},
        {{"Enemy", "Player"}, "Player", true}, {{}, "Player", false},
    };
    for (const Case& c : cases) {
        GameObject* zone = Zone("Zone");
        auto* detector = zone->AddComponent<ColliderDetector>();
        detector->tagsToDetect = c.tags;
        int enters = 0, stays = 0, exits = 0;
        detector->onEnterTrigger.AddListener([&](engine::Collider*) { ++enters; });
        detector->onStayTrigger.AddListener([&](engine::Collider*) { ++stays; });
        detector->onExitTrigger.AddListener([&](engine::Collider*) { ++exits; });
        GameObject* visitor = Visitor("Visitor", c.visitorTag, glm::vec3(0.0f));
        // The first step brings the enter and the next two bring a stay each, hence 1 and 2 in the
        // checks.
        Steps(3);
        // 20 units away is well outside the zone, so the following step reports the exit.
        visitor->transform()->SetPosition(glm::vec3(20.0f, 0.0f, 0.0f));
        Steps(2);
        const std::string label = std::string(c.visitorTag) + " against " + std::to_string(c.tags.size()) + " tags";
        EXPECT_EQ(enters, c.passes ? 1 : 0) << label;
        EXPECT_EQ(stays, c.passes ? 2 : 0) << label;
        EXPECT_EQ(exits, c.passes ? 1 : 0) << label;
        EXPECT_EQ(detector->Collider(), zone->GetComponent<engine::BoxCollider>());
        // The listeners refer to this row's local counters and the zones all lie at the origin.
        // The old pair therefore has to go, with a step to carry that out, before the next row
        // begins.
        engine::Object::Destroy(zone);
        engine::Object::Destroy(visitor);
        Steps(1);
    }
}

TEST_F(EventRelaysTest, ColliderEventsRelaysAllSixCallbacksStayOncePerStepEach) {
    GameObject* zone = Zone("Zone");
    auto* relay = zone->AddComponent<ColliderEvents>();
    std::vector<std::string> heard;
    relay->onEnterTrigger.AddListener(
        [&](engine::Collider* c) { heard.push_back("enter " + c->gameObject()->Name()); });
    relay->onStayTrigger.AddListener([&](engine::Collider* c) { heard.push_back("stay " + c->gameObject()->Name()); });
    relay->onExitTrigger.AddListener([&](engine::Collider* c) { heard.push_back("exit " + c->gameObject()->Name()); });
    // Both visitors lie inside the zone but 2 units apart, so they don't touch each other. The
    // events are expected in the order in which they were made.
    Visitor("A", "Enemy", glm::vec3(-1.0f, 0.0f, 0.0f));
    Visitor("B", "Enemy", glm::vec3(1.0f, 0.0f, 0.0f));
    Steps(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter A", "enter B", "stay A", "stay B"}));
    EXPECT_EQ(relay->AttachedCollider(), zone->GetComponent<engine::BoxCollider>());
    heard.clear();
    world->Step(0.06);  // three physics steps in one frame
    EXPECT_EQ(heard, (std::vector<std::string>{"stay A", "stay B", "stay A", "stay B", "stay A", "stay B"}));

    // A solid pair: a falling ball onto a floor that relays its collisions.
    GameObject* floor = world->CreateGameObject("Floor");
    // The floor's top is at -10, far below the zone, so nothing that happens here reaches the
    // first relay.
    floor->transform()->SetPosition(glm::vec3(0.0f, -10.5f, 0.0f));
    floor->AddComponent<engine::BoxCollider>()->size = glm::vec3(10.0f, 1.0f, 10.0f);
    auto* floorRelay = floor->AddComponent<ColliderEvents>();
    std::vector<std::string> bumps;
    floorRelay->onEnterCollision.AddListener([&](const engine::Collision& c) {
        bumps.push_back("enter " + c.gameObject()->Name() + (c.ContactCount() > 0 ? " touching" : ""));
    });
    floorRelay->onStayCollision.AddListener([&](const engine::Collision&) { bumps.push_back("stay"); });
    floorRelay->onExitCollision.AddListener(
        [&](const engine::Collision& c) { bumps.push_back("exit " + c.gameObject()->Name()); });
    GameObject* ball = world->CreateGameObject("Ball");
    // Starts just above the floor and to the side of the zone, so it lands within a few of the
    // next 20 steps.
    ball->transform()->SetPosition(glm::vec3(3.0f, -9.4f, 0.0f));
    ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<engine::SphereCollider>();
    Steps(20);
    // Stops the test here if too little was heard, because front() on an empty list is undefined.
    ASSERT_GE(bumps.size(), 3u);
    EXPECT_EQ(bumps.front(), "enter Ball touching");
    bumps.clear();
    world->Step(0.1);  // five steps of resting on the floor
    // A body at rest still reports a stay in each step, and no second enter comes in between.
    EXPECT_EQ(bumps, std::vector<std::string>(5, "stay"));
    ball->transform()->SetPosition(glm::vec3(3.0f, 5.0f, 0.0f));
    Steps(2);
    EXPECT_EQ(bumps.back(), "exit Ball");
}

TEST_F(EventRelaysTest, DetectorJudgesACollisionByTheTagOfTheOtherBody) {
    GameObject* floor = world->CreateGameObject("Floor");
    floor->transform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    // The floor's top is at 0. Both bodies fall onto it side by side, 6 units apart.
    floor->AddComponent<engine::BoxCollider>()->size = glm::vec3(20.0f, 1.0f, 20.0f);
    auto* detector = floor->AddComponent<ColliderDetector>();
    detector->tagsToDetect = {"Player"};
    std::vector<std::string> landed;
    detector->onEnterCollision.AddListener(
        [&](const engine::Collision& c) { landed.push_back(c.gameObject()->Name()); });
    // Each body's collider sits on an untagged child; the body's object carries the tag.
    for (const auto& [name, tag, x] : {std::tuple{"Hero", "Player", -3.0f}, std::tuple{"Ghost", "Enemy", 3.0f}}) {
        GameObject* body = world->CreateGameObject(name);
        body->SetTag(tag);
        body->transform()->SetPosition(glm::vec3(x, 1.0f, 0.0f));
        body->AddComponent<engine::Rigidbody>();
        GameObject* feet = world->CreateGameObject("Feet");
        // With false the child takes its local position from the new parent, so the sphere sits at
        // the body's centre and not at the world origin.
        feet->transform()->SetParent(body->transform(), false);
        feet->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    }
    // The spheres start half a unit above the floor, and 0.8 s is enough for both to land. The
    // event names the object with the body, "Hero", and not the child "Feet" that holds the
    // collider.
    Steps(40);
    EXPECT_EQ(landed, std::vector<std::string>{"Hero"});
}

TEST_F(EventRelaysTest, SceneDataWiresARelayToAnotherObject) {
    // The relay is wired purely by data: when a "Player" enters the zone, SetActive is called with
    // false on the object whose id is "lamp". The hero starts at x = 10, outside the box.
    WriteContent({{"build.json", R"({"scenes": ["Yard"]})"}, {"scenes/Yard.json", R"({"objects": [
        {"id": "lamp", "name": "Lamp"},
        {"id": "zone", "name": "Zone", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
            {"type": "ColliderDetector", "fields": {"tagsToDetect": ["Player"],
               "onEnterTrigger": [{"target": {"ref": "lamp"}, "method": "SetActive", "arg": false}]}}]},
        {"id": "hero", "name": "Hero", "tag": "Player", "transform": {"position": [10, 0, 0]}, "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "CapsuleCollider"}]}]})"}});
    OpenContent();
    world->Scenes().LoadNow("Yard", engine::LoadSceneMode::Single);
    GameObject* lamp = world->FindByName("Lamp");
    ASSERT_TRUE(lamp);
    // Shows that loading and stepping alone leave the lamp on, so the later change comes from the
    // hero's entry.
    Frames(3, 0.02);
    EXPECT_TRUE(lamp->ActiveSelf());
    world->FindByName("Hero")->transform()->SetPosition(glm::vec3(0.0f));
    Frames(2, 0.02);
    EXPECT_FALSE(lamp->ActiveSelf());
}

TEST_F(EventRelaysTest, MonoEventsAndMonoDebugFollowEnableAndDisable) {
    GameObject* g = world->CreateGameObject("Panel");
    // Inactive until the listeners are in place, otherwise the first activation would go unheard.
    g->SetActive(false);
    auto* events = g->AddComponent<MonoEvents>();
    g->AddComponent<MonoDebug>();
    std::vector<std::string> heard;
    events->onActivated.AddListener([&] { heard.push_back("on"); });
    events->onDeactivated.AddListener([&] { heard.push_back("off"); });
    g->SetActive(true);
    // Switches one component and not the object. MonoEvents therefore hears two rounds of on and
    // off, while MonoDebug logs a single enable and disable.
    events->SetEnabled(false);
    events->SetEnabled(true);
    g->SetActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"on", "off", "on", "off"}));
    EXPECT_EQ(log.Count(LogLevel::Debug, "MonoDebug OnEnable"), 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "MonoDebug OnDisable"), 1);
    EXPECT_TRUE(std::any_of(log.Entries().begin(), log.Entries().end(),
                            [](const engine::LogEntry& e) { return e.context == "Panel"; }));
}

// A looping 1 s state carrying the message behaviour; "Go" leaves it for Rest and back.
const char* kMessages = R"({
  "parameters": [{"name": "Go", "type": "Bool"}],
  "states": [
    {"name": "Loop", "length": 1, "loop": true,
     "behaviours": [{"type": "AnimatorStateMessage", "fields": {
        "eventsData": [{"triggerType": "StateExit", "eventName": "M_Exit1"},
                       {"triggerType": "StateEnter", "eventName": "M_Enter1"},
                       {"triggerType": "StateUpdate", "eventName": "M_Half", "triggerTime": 0.5},
                       {"triggerType": "StateEnter", "eventName": "M_Enter2"},
                       {"triggerType": "StateExit", "eventName": "M_Exit2"}],
        "stateUpdateMessage": "TICK"}}],
     "transitions": [{"to": "Rest", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
    {"name": "Rest", "length": 1, "loop": true,
     "transitions": [{"to": "Loop", "conditions": [{"parameter": "Go", "mode": "IfNot"}]}]}
  ]})";

class AnimatorStateMessageTest : public EventRelaysTest {
protected:
    // Builds an animator from controller text, with the receiver on the same object so that the
    // messages find it. A parse failure is reported with the parser's own text. Each call replaces
    // the receiver member, so a test that makes two animators reads the second one's messages.
    engine::Animator* Make(const std::string& controller) {
        auto asset = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        asset->controller = engine::AnimatorController::Parse(controller, error);
        EXPECT_TRUE(asset->controller) << error;
        GameObject* g = world->CreateGameObject("Boss");
        receiver = g->AddComponent<MessageReceiver>();
        auto* a = g->AddComponent<engine::Animator>();
        a->runtimeAnimatorController = asset;
        return a;
    }
    MessageReceiver* receiver = nullptr;
};

TEST_F(AnimatorStateMessageTest, EntriesFireOncePerVisitInTableOrderAndReArmOnEntry) {
    // No component handles "TICK": each update sends it and the platform reports it.
    std::string text = kMessages;
    engine::Animator* anim = Make(text);
    Frames(1, 0.2);  // entered at 0, then on to 0.2
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"M_Enter1@0", "M_Enter2@0"}));
    receiver->heard.clear();
    // An update entry waits for its trigger time of 0.5, so at 0.45 nothing is heard.
    Frames(1, 0.25);  // 0.45: not past 0.5 yet
    EXPECT_TRUE(receiver->heard.empty());
    Frames(1, 0.1);   // 0.55: past it
    // Runs on to 2.05 and so passes the middle of the second play. The entry has already fired
    // during this visit, and looping does not arm it again.
    Frames(6, 0.25);  // a second play: no second half message
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"M_Half@6"}));
    // Updates at 0.45 and 0.55 and in the six longer frames make 8.
    EXPECT_EQ(log.Count(LogLevel::Error, "TICK"), 8) << "one per update, none on the enter frame";

    receiver->heard.clear();
    anim->SetBool("Go", true);
    Frames(1, 0.1);  // 2.05: leaves
    // "@21" is 2.05, the time before this frame's 0.1 s is added: the transition is judged first.
    // The two exit entries keep their table order although others stand between them.
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"M_Exit1@21", "M_Exit2@21"}));
    anim->SetBool("Go", false);
    // The first frame enters at 0 and moves on to 0.2, the rest reach 0.4, 0.6 and 0.8. The half
    // entry fires at 0.6. The list was not cleared, so the earlier exits still lead it.
    Frames(4, 0.2);  // back in Loop: armed again
    EXPECT_EQ(receiver->heard,
              (std::vector<std::string>{"M_Exit1@21", "M_Exit2@21", "M_Enter1@0", "M_Enter2@0", "M_Half@6"}));
}

TEST_F(AnimatorStateMessageTest, BlankUpdateMessageSendsNothingAndANameComesAfterTheUpdateEntries) {
    std::string blank = kMessages;
    // 6 is the length of "TICK" with its quotes, so the whole JSON string is swapped for one of
    // three spaces.
    blank.replace(blank.find("\"TICK\""), 6, "\"   \"");
    Make(blank);
    // With the original name these frames would log five errors, one for each update after the
    // enter frame.
    Frames(6, 0.2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    std::string named = kMessages;
    named.replace(named.find("\"TICK\""), 6, "\"M_Tick\"");
    // The first animator keeps running, but its blank message logs nothing and its other messages
    // go to its own receiver.
    Make(named);
    Frames(4, 0.2);  // the second animator enters, then updates at 0.4, 0.6 and 0.8
    // At 0.6 both the half entry and the named message are due, and the entry comes first. No
    // "M_Tick" belongs to the enter frame.
    EXPECT_EQ(receiver->heard,
              (std::vector<std::string>{"M_Enter1@0", "M_Enter2@0", "M_Tick@4", "M_Half@6", "M_Tick@6", "M_Tick@8"}));
}

}  // namespace relaystest
