/*
 * Drives the suction component through its two modes, along with the helper that makes a roaming
 * enemy suckable and the component that moves a line's alpha key. In list mode a test hands
 * transforms or colliders to the vacuum and steps frames, which do the pulling. In stay mode a
 * trigger volume relays enter, stay and exit from the physics step into the vacuum's handlers.
 * Both fixtures write the vacuum's success events into one shared vector, so the order and number
 * of its entries show what was captured and how often.
 */
#include "EnemyFixture.h"

#include <glm/geometric.hpp>

#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/FadeLineRenderer.h"
#include "game/enemies/MakeEnemySuckable.h"
#include "game/player/SuckObject.h"

namespace enemytest {
namespace {

using engine::LogLevel;

// A vacuum whose base is at the origin, and what it swallows.
class VacuumTest : public EnemyTest {
protected:
    // The base fixture has to run first because it provides the world used here. The base object
    // is left where it is created, at the origin, so a body placed at z = 1 is 1 unit away from
    // it.
    void SetUp() override {
        EnemyTest::SetUp();
        GameObject* base = world->CreateGameObject("SuckBase");
        vacuum = world->CreateGameObject("Vacuum")->AddComponent<SuckObject>();
        vacuum->suckBase = base->transform();
        // Both events feed the same vector, so a list-mode capture reads as the object's name
        // followed by "success". The name is stored as a string while the event runs, because the
        // object itself is gone after the frame.
        vacuum->onSuckSuccess_pram.AddListener(
            vacuum, [this](engine::Transform* t) { captured.push_back(t->gameObject()->Name()); });
        vacuum->onSuckSuccess.AddListener(vacuum, [this] { captured.push_back("success"); });
    }
    GameObject* Thing(const char* name, const glm::vec3& at) {
        GameObject* g = Body(name, "Ghost", at);
        return g;
    }
    SuckObject* vacuum = nullptr;
    std::vector<std::string> captured;
};

TEST_F(VacuumTest, ListModePullsAndShrinksEachFrameAndCapturesBelowThreeTenths) {
    GameObject* ghost = Thing("Ghost", {0, 0, 1});
    vacuum->Listener_AddToSuckList(ghost->transform());
    vacuum->Listener_AddToSuckList(ColliderOf(ghost));  // the same object by its collider
    EXPECT_EQ(vacuum->ToSuck().size(), 1u);
    // With the default speed a 0.02 s frame moves the body by 0.02, from z = 1 to 0.98, and takes
    // the scale from 1 to 0.98 as well.
    Frames(1, 0.02);
    EXPECT_NEAR(ghost->transform()->Position().z, 0.98f, 1e-5f);
    EXPECT_NEAR(ghost->transform()->LocalScale().x, 0.98f, 1e-5f);
    // Held still, exactly 0.3 from the base: not a capture; a little nearer: one.
    vacuum->suckSpeed = 0.0f;
    ghost->transform()->SetPosition({0, 0, 0.3f});
    Frames(1, 0.02);
    EXPECT_TRUE(captured.empty());
    ghost->transform()->SetPosition({0, 0, 0.299f});
    // A Ref turns false once its object is destroyed, so it can be tested after the frame; the raw
    // ghost pointer must not be used from there on.
    const engine::Ref<GameObject> handle = ghost;  // the capture destroys it at the frame's end
    Frames(1, 0.02);
    EXPECT_EQ(captured, (std::vector<std::string>{"Ghost", "success"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(vacuum->ToSuck().empty());
}

TEST_F(VacuumTest, TwoArrivalsInOneFrameRaiseTheirPairsInListOrder) {
    GameObject* a = Thing("A", {0, 0, 0.1f});
    GameObject* b = Thing("B", {0.1f, 0, 0});
    // B is listed before A although A was created first, so the expected order can come only from
    // the list. Both lie 0.1 from the base, under the 0.3 limit, and so arrive in the same frame.
    vacuum->Listener_AddToSuckList(b->transform());
    vacuum->Listener_AddToSuckList(a->transform());
    Frames(1, 0.02);
    EXPECT_EQ(captured, (std::vector<std::string>{"B", "success", "A", "success"}));
}

TEST_F(VacuumTest, ListedObjectsDestroyedElsewhereAreDroppedAndTheListSurvivesDisabling) {
    GameObject* a = Thing("A", {0, 0, 5});
    GameObject* b = Thing("B", {0, 0, -5});
    vacuum->Listener_AddToSuckList(a->transform());
    vacuum->Listener_AddToSuckList(b->transform());
    world->Destroy(a);
    // Two frames of pulling would bring b to -4.96; while the component is disabled it has to stay
    // at -5.
    vacuum->SetEnabled(false);
    Frames(2, 0.02);
    EXPECT_NEAR(b->transform()->Position().z, -5.0f, 1e-5f);  // paused
    vacuum->SetEnabled(true);
    // The first enabled frame drops the destroyed a and resumes pulling b: -5 + 0.02 = -4.98. The
    // remaining entry shows that disabling did not empty the list.
    Frames(1, 0.02);
    EXPECT_EQ(vacuum->ToSuck().size(), 1u);
    EXPECT_NEAR(b->transform()->Position().z, -4.98f, 1e-5f);
}

TEST_F(VacuumTest, SceneDataReachesTheListingHandlerWithAColliderOrATransform) {
    // Mouth's trigger event and Other's success event name the same method, but the first passes a
    // collider and the second a transform. The method name alone therefore cannot decide which
    // handler a saved call is bound to.
    WriteContent({{"build.json", R"({"scenes": ["S"]})"}, {"scenes/S.json", R"({"objects": [
                      {"id": "v", "name": "Sucker", "components": [{"type": "SuckObject"}]},
                      {"id": "mouth", "name": "Mouth", "components": [
                          {"type": "ColliderEvents", "fields": {"onEnterTrigger": [
                              {"target": {"ref": "v", "component": "SuckObject"}, "method": "Listener_AddToSuckList"}]}}]},
                      {"id": "other", "name": "Other", "components": [{"type": "SuckObject", "fields": {"onSuckSuccess_pram": [
                          {"target": {"ref": "v", "component": "SuckObject"}, "method": "Listener_AddToSuckList"}]}}]}
                  ]})"}});
    OpenContent();
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    SuckObject* sucker = nullptr;
    SuckObject* other = nullptr;
    ColliderEvents* relay = world->FindFirstObjectOfType<ColliderEvents>();
    for (SuckObject* s : world->FindObjectsOfType<SuckObject>()) {
        if (s->gameObject()->Name() == "Sucker") sucker = s;
        if (s->gameObject()->Name() == "Other") other = s;
    }
    ASSERT_TRUE(sucker && other && relay);
    // The bound handler is recognised by the class of its object parameter: Collider for the
    // trigger event, Transform for the success event.
    EXPECT_EQ(relay->onEnterTrigger.PersistentCalls()[0].handler->object.component, &engine::Collider::StaticClass());
    EXPECT_EQ(other->onSuckSuccess_pram.PersistentCalls()[0].handler->object.component,
              &engine::Transform::StaticClass());
    GameObject* a = Thing("A", {0, 0, 5});
    GameObject* b = Thing("B", {0, 0, 6});
    // a comes in by its collider first and by its transform last. The list holds transforms and
    // refuses duplicates, so the second arrival adds nothing and the order stays a, b.
    relay->onEnterTrigger.Invoke(ColliderOf(a));
    other->onSuckSuccess_pram.Invoke(b->transform());
    other->onSuckSuccess_pram.Invoke(a->transform());
    ASSERT_EQ(sucker->ToSuck().size(), 2u);
    EXPECT_EQ(sucker->ToSuck()[0].Get(), a->transform());
    EXPECT_EQ(sucker->ToSuck()[1].Get(), b->transform());
}

TEST_F(VacuumTest, ModesIgnoreEachOthersHandlers) {
    GameObject* ghost = Thing("Ghost", {0, 0, 1});
    // suckOnStay is still off here, so the three stay handlers must leave position and scale
    // untouched.
    vacuum->Listener_GetInRange(ColliderOf(ghost));
    vacuum->Listener_SuckObject(ColliderOf(ghost));
    vacuum->Listener_UnSuckObject(ColliderOf(ghost));
    EXPECT_NEAR(ghost->transform()->Position().z, 1.0f, 1e-6f);
    EXPECT_NEAR(ghost->transform()->LocalScale().x, 1.0f, 1e-6f);
    vacuum->suckOnStay = true;
    vacuum->Listener_AddToSuckList(ghost->transform());
    Frames(2, 0.02);
    // Stay mode still accepts the entry into the list, but the frames no longer pull it: two of
    // them would otherwise have moved the ghost to about 0.96.
    EXPECT_EQ(vacuum->ToSuck().size(), 1u);
    EXPECT_NEAR(ghost->transform()->Position().z, 1.0f, 1e-6f);
}

// Stay mode through the physics step: a trigger volume relays into the handlers.
class StayVacuumTest : public VacuumTest {
protected:
    // Runs after the base set-up because the lambdas call through the vacuum pointer that it fills
    // in. Passing the vacuum as the listener's owner ties the three subscriptions to it.
    void SetUp() override {
        VacuumTest::SetUp();
        vacuum->suckOnStay = true;
        GameObject* volume = Volume("Mouth", {0, 0, 2}, {4, 4, 4});
        auto* relay = volume->AddComponent<ColliderEvents>();
        relay->onEnterTrigger.AddListener(vacuum, [this](engine::Collider* c) { vacuum->Listener_GetInRange(c); });
        relay->onStayTrigger.AddListener(vacuum, [this](engine::Collider* c) { vacuum->Listener_SuckObject(c); });
        relay->onExitTrigger.AddListener(vacuum, [this](engine::Collider* c) { vacuum->Listener_UnSuckObject(c); });
    }
};

TEST_F(StayVacuumTest, EachPhysicsStepPullsTwoHundredthsAndShrinksTheScaleVectorLinearly) {
    GameObject* ghost = Thing("Ghost", {0, 0, 2});
    // The baseline position is taken after this frame, so the entry itself does not count towards
    // the measured pull.
    Frames(1, 0.02);  // entered
    const glm::vec3 before = ghost->transform()->Position();
    Frames(1, 0.02);
    EXPECT_NEAR(glm::distance(ghost->transform()->Position(), before), 0.02f, 1e-4f);
    Frames(1, 0.02);
    // The shrink applies to the length of the scale vector, not to each axis. Two pulling steps
    // take 0.04 off √3, leaving about 1.692, which is 0.04 / √3 ≈ 0.023 less on each axis.
    const glm::vec3 s = ghost->transform()->LocalScale();
    EXPECT_NEAR(glm::length(s), std::sqrt(3.0f) - 0.04f, 1e-4f);
    EXPECT_NEAR(s.x, 1.0f - 0.04f / std::sqrt(3.0f), 1e-4f);
}

TEST_F(StayVacuumTest, ACaptureIsOneSuccessHoweverManyStepsOrCollidersStillReportIt) {
    GameObject* ghost = Thing("Ghost", {0, 0, 2});
    // With two colliders the volume can report the same object twice in a step, which must not
    // turn into two captures.
    auto* second = ghost->AddComponent<engine::BoxCollider>();  // two colliders on one object
    second->size = glm::vec3(0.3f);
    ghost->transform()->SetLocalScale(glm::vec3(0.05f));
    vacuum->suckSpeed = 10.0f;
    Frames(1, 0.1);  // five physics steps in one frame
    Frames(1, 0.1);
    // The single entry is "success" without a name, so a stay-mode capture raises the plain event
    // and not the one that carries the transform.
    EXPECT_EQ(captured, (std::vector<std::string>{"success"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StayVacuumTest, LeavingDropsAnObjectOnTheGroundWithTheScaleOfTheLastToEnter) {
    GameObject* first = Thing("First", {1, 1, 2});
    first->transform()->SetLocalScale(glm::vec3(1.0f));
    Frames(1, 0.02);
    GameObject* last = Thing("Last", {-1, 1, 2});
    last->transform()->SetLocalScale(glm::vec3(0.5f));
    Frames(1, 0.02);
    // The vacuum remembers one scale for everything inside it, and Last overwrote it with 0.5 on
    // entering. First therefore leaves with 0.5 instead of its own 1.0, and is set down from y = 3
    // to the floor.
    first->transform()->SetPosition({10, 3, 2});
    Frames(1, 0.02);
    EXPECT_NEAR(first->transform()->LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(first->transform()->Position().y, 0.2f, 1e-3f) << "0.2 above the floor's top";
}

TEST_F(VacuumTest, AnObjectWithNothingBelowKeepsItsPlaceAndGetsItsScaleBack) {
    vacuum->suckOnStay = true;
    GameObject* ghost = Thing("Ghost", {30, 5, 30});  // beyond the floor
    // No enter handler has run in this test, so the scale to restore is set by hand.
    vacuum->initScale = glm::vec3(2.0f);
    vacuum->Listener_UnSuckObject(ColliderOf(ghost));
    EXPECT_NEAR(ghost->transform()->Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(ghost->transform()->LocalScale().x, 2.0f, 1e-5f);
}

TEST_F(VacuumTest, MakingARoamerSuckableStopsItAndLetsTheVacuumTakeIt) {
    RandomNavMeshAgent* r = Roamer("Ghost", {2, 0, 2});
    r->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic = false;
    auto* maker = world->CreateGameObject("Maker")->AddComponent<MakeEnemySuckable>();
    maker->overrideTag = "Suckable";
    Steps(1);
    maker->Listener_SetUp(r->transform());
    EXPECT_TRUE(r->gameObject()->CompareTag("Suckable"));
    EXPECT_FALSE(r->Enabled());
    EXPECT_FALSE(r->Agent()->Enabled());
    EXPECT_FALSE(r->gameObject()->GetComponent<engine::Rigidbody>()->UseGravity());
    EXPECT_TRUE(ColliderOf(r->gameObject())->IsTrigger());
    // Without a body or a collider: the tag and the stop still happen, with a warning each.
    RandomNavMeshAgent* bare = Roamer("Bare", {-2, 0, -2});
    // Immediate destruction matters: the components have to be gone before the set-up call that
    // looks for them.
    world->DestroyImmediate(bare->gameObject()->GetComponent<engine::Rigidbody>());
    world->DestroyImmediate(bare->gameObject()->GetComponent<engine::SphereCollider>());
    maker->Listener_SetUp(bare->transform());
    EXPECT_FALSE(bare->Enabled());
    EXPECT_TRUE(bare->gameObject()->CompareTag("Suckable"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "MakeEnemySuckable"), 2);
    // A null transform has to be tolerated; reaching the end of the test is the check.
    maker->Listener_SetUp(nullptr);
}

TEST_F(VacuumTest, AFadeLineMovesItsSecondAlphaKeyToTheFillAmount) {
    GameObject* g = world->CreateGameObject("Beam");
    auto* line = g->AddComponent<engine::LineRenderer>();
    engine::Gradient gradient;
    // The key that moves is the one at index 1, here from time 1 to 0.25; the third key also sits
    // at time 1 and is a different entry.
    gradient.SetKeys({{engine::Color::White(), 0.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    line->SetColorGradient(gradient);
    auto* fade = g->AddComponent<FadeLineRenderer>();
    fade->fillAmount = 0.25f;
    Frames(1);
    EXPECT_FLOAT_EQ(line->ColorGradient().alphaKeys[1].time, 0.25f);
    // An empty gradient has no second key to move. Three frames log one error, so the complaint is
    // not repeated each frame.
    line->SetColorGradient({});
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "FadeLineRenderer"), 1);
}

TEST_F(VacuumTest, AFadeLineFollowsItsFillAmountWhileTheSceneIsEdited) {
    // Edit mode is switched on before the new world holds any objects. The fixture's vacuum
    // belonged to the world replaced here, so this test must not touch it.
    world = std::make_unique<engine::World>();
    world->SetEditMode(true);
    GameObject* g = world->CreateGameObject("Beam");
    auto* line = g->AddComponent<engine::LineRenderer>();
    engine::Gradient gradient;
    gradient.SetKeys({{engine::Color::White(), 0.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    line->SetColorGradient(gradient);
    auto* fade = g->AddComponent<FadeLineRenderer>();
    fade->fillAmount = 0.6f;
    Frames(1);
    EXPECT_FLOAT_EQ(line->ColorGradient().alphaKeys[1].time, 0.6f);
    // A second value shows that the key is written again on later frames and not just when the
    // component is added.
    fade->fillAmount = 0.1f;
    Frames(1);
    EXPECT_FLOAT_EQ(line->ColorGradient().alphaKeys[1].time, 0.1f);
}

}  // namespace
}  // namespace enemytest
