/*
 * Exercises the physics components from outside, as game code would: objects are built from bodies
 * and colliders, the world is stepped, and positions, queries or recorded callbacks are compared
 * with values worked out by hand. Small listener components on the objects write down or count the
 * contact news they receive. Most tests run frames of 0.02 s, one physics step each, so frame
 * counts translate directly into simulated time. Queries are also made straight after a change,
 * with no step between, to show that they see current transforms and fields.
 */
#include "support/WorldFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

using namespace engine;

// Writes down every physics callback it gets, with the physics step it came in.
class ContactRecorder : public Component {
    ENGINE_COMPONENT(ContactRecorder, Component)

public:
    struct Entry {
        std::string what;
        std::string other;
        int step;
        // Stays zero for trigger news and for a collision that brings no contact points.
        glm::vec3 normal{0.0f};
        glm::vec3 relativeVelocity{0.0f};
    };
    std::vector<Entry> entries;
    // Asks for the recorder's own object to be destroyed from inside the first trigger callback.
    bool destroyOnEnter = false;
    // Optional reaction of a test, run after the entry has been written down.
    std::function<void(Collider& other)> onTriggerEnter;

    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }

    void OnTriggerEnter(Collider& other) override {
        // Noted before either reaction below, so the entry exists even when the callback destroys
        // or switches off an object.
        Note("TriggerEnter", other);
        if (destroyOnEnter) Object::Destroy(gameObject());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", *c.collider(), &c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider(), &c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider(), &c); }

private:
    void Note(const char* what, Collider& other, const Collision* c = nullptr) {
        // The step number lets a test tell two callbacks of one step from callbacks of consecutive
        // steps.
        Entry e{what, other.gameObject()->Name(), PhysicsSystem::Current().Simulation().StepCount()};
        // The first contact may only be read when there is one; c itself is null for trigger news.
        if (c && c->ContactCount() > 0) e.normal = c->GetContact(0).normal;
        if (c) e.relativeVelocity = c->RelativeVelocity();
        entries.push_back(e);
    }
};

// Receivers of one kind of news each, and one that only inherits its callbacks:
// the news goes by the callbacks a class has, its own or its base's.
class TriggerStayCounter : public Component {
    ENGINE_COMPONENT(TriggerStayCounter, Component)

public:
    int count = 0;
    void OnTriggerStay(Collider&) override { ++count; }
};

class CollisionEnterCounter : public Component {
    ENGINE_COMPONENT(CollisionEnterCounter, Component)

public:
    int count = 0;
    // An enter without contact points adds 100, so a test expecting a count of 1 fails with a
    // telling number.
    void OnCollisionEnter(const Collision& c) override { count += c.ContactCount() > 0 ? 1 : 100; }
};

// Declares no callback of its own: what it records arrives through the base class's overrides.
class InheritingRecorder : public ContactRecorder {
    ENGINE_COMPONENT(InheritingRecorder, ContactRecorder)
};

class PhysicsComponentsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterPhysicsClasses();
    }

    // Frames of exactly one physics step each.
    void Steps(int n) { Frames(n, 0.02); }

    // A fixed floor without a Rigidbody; its box is 1 high and centred at -0.5, so the surface
    // lies at y = 0.
    GameObject* Ground() {
        GameObject* g = world->CreateGameObject("Ground");
        g->transform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        auto* box = g->AddComponent<BoxCollider>();
        box->size = glm::vec3(100.0f, 1.0f, 100.0f);
        return g;
    }

    // A dynamic body with gravity on unless the test turns it off; body and sphere sit on the same
    // object.
    GameObject* Ball(const char* name, const glm::vec3& at, float radius = 0.5f) {
        GameObject* g = world->CreateGameObject(name);
        g->transform()->SetPosition(at);
        g->AddComponent<Rigidbody>();
        g->AddComponent<SphereCollider>()->radius = radius;
        return g;
    }
};

TEST_F(PhysicsComponentsTest, BallDroppedOnTheGroundComesToRestOnIt) {
    Ground();
    GameObject* ball = Ball("Ball", glm::vec3(1.0f, 3.0f, 2.0f));
    auto* rec = ball->AddComponent<ContactRecorder>();
    // Three seconds. The fall of 2.5 m takes about 0.7 s, which leaves the rest for settling.
    Steps(150);
    // The centre of a resting ball is one radius above the floor.
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(ball->transform()->Position().x, 1.0f, 1e-3f);
    EXPECT_LT(glm::length(ball->GetComponent<Rigidbody>()->Velocity()), 0.05f);
    ASSERT_EQ(rec->Count("CollisionEnter"), 1);
    const auto& enter = rec->entries.front();
    EXPECT_EQ(enter.other, "Ground");
    EXPECT_NEAR(enter.normal.y, 1.0f, 1e-3f) << "from the ground toward the ball";
    // A fall of 2.5 m ends at about 7 m/s. The sign is positive because the velocity is that of
    // the ground as seen from the ball.
    EXPECT_GT(enter.relativeVelocity.y, 5.0f) << "the ground rises toward the falling ball";
    EXPECT_EQ(rec->Count("CollisionExit"), 0);
}

TEST_F(PhysicsComponentsTest, TriggerReportsEnterStayOncePerStepAndExit) {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(2.0f);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();

    // The ball starts clear of the zone, whose near face is at x = -1, and crosses it along the x
    // axis.
    GameObject* ball = Ball("Ball", glm::vec3(-3.0f, 0.0f, 0.0f), 0.25f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(glm::vec3(5.0f, 0.0f, 0.0f));
    auto* ballRec = ball->AddComponent<ContactRecorder>();

    // Frames of 1/60 s: some frames hold no physics step, none holds two.
    Frames(180, 1.0 / 60.0);
    for (ContactRecorder* rec : {zoneRec, ballRec}) {
        EXPECT_EQ(rec->Count("TriggerEnter"), 1);
        EXPECT_EQ(rec->Count("TriggerExit"), 1);
        // They overlap while the ball's centre goes from x = -1.25 to 1.25. That is 2.5 m at 5
        // m/s, or 25 steps: one enter and about 24 stays.
        EXPECT_NEAR(rec->Count("TriggerStay"), 24, 2);
        int lastStep = -1;
        for (const auto& e : rec->entries) {
            if (e.what != "TriggerStay") continue;
            // The first stay is compared with itself; each later one must come exactly one step
            // after the one before.
            EXPECT_EQ(e.step, lastStep < 0 ? e.step : lastStep + 1) << "one stay per step, no gaps";
            lastStep = e.step;
        }
    }
    EXPECT_EQ(zoneRec->entries.front().other, "Ball");
    EXPECT_EQ(ballRec->entries.front().other, "Zone");
    EXPECT_GT(ball->transform()->Position().x, 2.5f);
}

TEST_F(PhysicsComponentsTest, ContactNewsReachesTheClassesThatTakeItOwnOrInherited) {
    Ground();
    GameObject* zone = world->CreateGameObject("Zone");
    zone->transform()->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Reaches from y = -1 to 3, so the ball is inside from the start and still inside when it
    // rests on the ground.
    box->size = glm::vec3(4.0f);
    GameObject* ball = Ball("Ball", glm::vec3(0.0f, 2.0f, 0.0f));
    auto* inherited = ball->AddComponent<InheritingRecorder>();
    auto* stays = ball->AddComponent<TriggerStayCounter>();
    auto* enters = ball->AddComponent<CollisionEnterCounter>();
    // The ball lands after roughly 28 of the 60 steps, leaving plenty of steps for collision
    // stays.
    Steps(60);
    EXPECT_EQ(inherited->Count("TriggerEnter"), 1);
    EXPECT_GT(inherited->Count("CollisionStay"), 10);
    EXPECT_EQ(inherited->Count("CollisionEnter"), 1);
    // Both listeners sit on the same ball, so own and inherited callbacks must have heard the same
    // number of stays.
    EXPECT_EQ(stays->count, inherited->Count("TriggerStay"));
    EXPECT_GT(stays->count, 10);
    EXPECT_EQ(enters->count, 1) << "one enter, with its contact points";
}

// Who takes contact news is worked out once and kept until a component list
// changes: a listener that joins (or is swapped for another) while the contact
// goes on hears of it from the next step, wherever the news goes.
TEST_F(PhysicsComponentsTest, ListenersJoiningOrLeavingDuringAContactHearOfItFromTheNextStep) {
    enum class Where { ZoneObject, BodyObject, ColliderChild };
    for (Where where : {Where::ZoneObject, Where::BodyObject, Where::ColliderChild}) {
        SCOPED_TRACE(int(where));
        // A fresh world for each place, so no contact or listener carries over.
        world = std::make_unique<World>();
        GameObject* zone = world->CreateGameObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(4.0f);
        // A body resting inside the zone, its sphere on a child object.
        GameObject* body = world->CreateGameObject("Body");
        body->AddComponent<Rigidbody>()->useGravity = false;
        GameObject* child = world->CreateGameObject("Child");
        child->transform()->SetParent(body->transform());
        child->AddComponent<SphereCollider>()->radius = 0.25f;
        // The contact can be reported to the zone, to the object holding the body, or to the child
        // holding the sphere; each is tried as the listener's home.
        GameObject* target = where == Where::ZoneObject ? zone : where == Where::BodyObject ? body : child;

        Steps(3);  // the contact goes on with nobody listening
        auto* first = target->AddComponent<TriggerStayCounter>();
        Steps(4);
        // One stay for each of the four steps, the first included: the enter had passed before the
        // listener came.
        EXPECT_EQ(first->count, 4);

        world->Destroy(first);
        Steps(1);  // the first one is gone at the end of this frame
        // Takes the place of the removed one on the same object, so a list of listeners kept from
        // before would miss it.
        auto* second = target->AddComponent<TriggerStayCounter>();
        Steps(2);
        // Again one stay for each step since it joined, with none lost to the swap.
        EXPECT_EQ(second->count, 2);
    }
}

TEST_F(PhysicsComponentsTest, DestroyedBodyGetsNoMoreCallbacksAndCausesNone) {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(2.0f);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();

    GameObject* ball = Ball("Ball", glm::vec3(0.0f));
    ball->GetComponent<Rigidbody>()->useGravity = false;
    auto* ballRec = ball->AddComponent<ContactRecorder>();
    // The ball asks for its own destruction in the first step's enter, while the frame still has a
    // step to run.
    ballRec->destroyOnEnter = true;
    // Two physics steps in one frame: the second must not reach the doomed ball.
    world->Step(0.04);
    ASSERT_EQ(zoneRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneRec->Count("TriggerStay"), 0);
    // Further frames, in which a late exit would show up in the zone's entries.
    Steps(5);
    EXPECT_EQ(zoneRec->entries.size(), 1u) << "no stay and no exit for a destroyed body";
}

TEST_F(PhysicsComponentsTest, CallbackThatSwitchesAColliderOffCancelsTheNewsStillWaitingForIt) {
    struct Case {
        const char* what;
        bool zoneSwitchesItselfOff;  // otherwise it deactivates each visitor it meets
        int zoneEnters, visitorEnters;
    };
    // In the first case the zone hears of one visitor and switches off, which also cancels the
    // second visitor's enter. In the second it hears of both, and each visitor is inactive before
    // its own side of the news is delivered.
    const Case cases[] = {{"zone disables its collider", true, 1, 0}, {"zone sends visitors away", false, 2, 0}};
    for (const Case& c : cases) {
        GameObject* zone = world->CreateGameObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(4.0f);
        auto* zoneRec = zone->AddComponent<ContactRecorder>();
        // Holds references to this round's case and box, so it is only good within one pass of the
        // loop.
        zoneRec->onTriggerEnter = [&](Collider& other) {
            if (c.zoneSwitchesItselfOff)
                box->SetEnabled(false);
            else
                other.gameObject()->SetActive(false);
        };
        std::vector<ContactRecorder*> visitors;
        // Both lie well inside the zone, which reaches from x = -2 to 2.
        for (float x : {-1.0f, 1.0f}) {
            GameObject* v = Ball("Visitor", {x, 0, 0}, 0.25f);
            v->GetComponent<Rigidbody>()->useGravity = false;
            visitors.push_back(v->AddComponent<ContactRecorder>());
        }
        Steps(1);  // both meet the zone in the same step
        EXPECT_EQ(zoneRec->Count("TriggerEnter"), c.zoneEnters) << c.what;
        for (ContactRecorder* v : visitors) EXPECT_TRUE(v->entries.empty()) << c.what;
        // The rounds share one world, so the zone and its visitors are removed and a step is run
        // before the next round.
        Object::Destroy(zone);
        for (ContactRecorder* v : visitors) Object::Destroy(v->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsComponentsTest, QueriesHitWhatTheyShouldAndRespectLayerMasks) {
    GameObject* ground = Ground();
    ground->SetLayer(9);
    GameObject* wall = world->CreateGameObject("Wall");
    wall->SetLayer(8);
    wall->transform()->SetPosition(glm::vec3(5.0f, 1.0f, 0.0f));
    wall->AddComponent<BoxCollider>()->size = glm::vec3(1.0f, 2.0f, 4.0f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The wall is 1 thick around x = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The same ray with only the ground's layer in the mask: the wall is passed over, and the ray
    // runs level above the floor.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), hit, 100.0f, 1 << 9));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 100.0f, 1 << 9));
    EXPECT_EQ(hit.collider->gameObject(), ground);

    ASSERT_TRUE(Physics::SphereCast(glm::vec3(0, 1, 0), 0.5f, glm::vec3(1, 0, 0), hit, 100.0f, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The distance is how far the sphere's centre travels: 4.5 to the wall's face less the radius
    // of 0.5.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_FALSE(Physics::SphereCast(glm::vec3(0, 1, 0), 0.5f, glm::vec3(1, 0, 0), hit, 100.0f, 1 << 9));

    // A collider moved a moment ago is where the query looks.
    wall->transform()->SetPosition(glm::vec3(10.0f, 1.0f, 0.0f));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), hit, 100.0f));
    // 10 less half the wall's thickness. No step has run since the move.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // The sphere reaches down to the floor as well; the mask leaves the wall as the only result.
    const auto found = Physics::OverlapSphere(glm::vec3(10.0f, 1.0f, 0.0f), 1.0f, 1 << 8);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), wall);
}

// A moving body's colliders are sorted by layer one by one: the body is seen
// through whichever of its children the mask takes, and passed over whole
// when it takes none.
TEST_F(PhysicsComponentsTest, QueriesSeeAMovingBodyThroughTheChildrenTheirMaskTakes) {
    GameObject* car = Ball("Car", glm::vec3(0, 5, 0));
    car->SetLayer(3);
    car->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* bumper = world->CreateGameObject("Bumper");
    bumper->SetLayer(4);
    bumper->transform()->SetParent(car->transform(), false);
    // Places the bumper's box behind the ball on the line of the queries: from z = -5 they meet
    // the ball at z = -0.5, the bumper only at z = 1.5. A hit on the bumper therefore means the
    // ball in front was skipped.
    bumper->transform()->SetLocalPosition(glm::vec3(0, 0, 2));
    bumper->AddComponent<BoxCollider>()->size = glm::vec3(2, 1, 1);
    Steps(1);
    struct Case {
        const char* what;
        int mask;
        const GameObject* hits;
    } cases[] = {
        {"the ball's layer", 1 << 3, car},
        {"the bumper's layer", 1 << 4, bumper},
        {"neither", 1 << 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool ray = Physics::Raycast(glm::vec3(0, 5, -5), glm::vec3(0, 0, 1), hit, 20.0f, c.mask);
        // The hit is read only when the query reports one; a miss is turned into null to match the
        // table.
        EXPECT_EQ(ray ? hit.collider->gameObject() : nullptr, c.hits);
        const bool sweep = Physics::SphereCast(glm::vec3(0, 5, -5), 0.2f, glm::vec3(0, 0, 1), hit, 20.0f, c.mask);
        EXPECT_EQ(sweep ? hit.collider->gameObject() : nullptr, c.hits);
    }
}

TEST_F(PhysicsComponentsTest, ChildCollidersMoveWithTheBodyAndTransformsFollowIt) {
    Ground();
    GameObject* cart = world->CreateGameObject("Cart");
    cart->transform()->SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    auto* rb = cart->AddComponent<Rigidbody>();
    GameObject* wheel = world->CreateGameObject("Wheel");
    wheel->transform()->SetParent(cart->transform(), false);
    // The wheel's centre is 0.5 below the cart and its radius is 0.5, so the cart comes to rest at
    // y = 1.
    wheel->transform()->SetLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    wheel->AddComponent<SphereCollider>()->radius = 0.5f;
    // Standing on a single ball, the cart could otherwise tip over and roll away.
    rb->constraints = RigidbodyConstraints::FreezeRotation;

    Steps(100);
    // The wheel (1 m across, half a metre below the cart) stands on the ground.
    EXPECT_NEAR(cart->transform()->Position().y, 1.0f, 0.01f);
    EXPECT_NEAR(wheel->transform()->Position().y, 0.5f, 0.01f);
    // The collider on the child belongs to the body on the parent.
    EXPECT_EQ(wheel->GetComponent<SphereCollider>()->AttachedRigidbody(), rb);

    // Moving the transform teleports the body.
    cart->transform()->SetPosition(glm::vec3(20.0f, 1.0f, 0.0f));
    Steps(1);
    // Read from the body, not the transform, to show that the simulation took the move over.
    EXPECT_NEAR(rb->Position().x, 20.0f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, KinematicBodyFollowsItsTransformIntoATrigger) {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    GameObject* mover = world->CreateGameObject("Mover");
    mover->transform()->SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    // Moved only by its transform; the zone must notice it all the same.
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    mover->AddComponent<CapsuleCollider>();
    Steps(2);
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), 0);
    mover->transform()->SetPosition(glm::vec3(0.0f));
    // Two steps at the new place: the first brings the enter, the second the one stay.
    Steps(2);
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneRec->Count("TriggerStay"), 1);
    EXPECT_NEAR(mover->transform()->Position().y, 0.0f, 1e-6f) << "kinematic: no fall";

    // Deactivating the mover takes it out silently.
    mover->SetActive(false);
    Steps(2);
    // Switching an object off is not leaving: the zone gets neither an exit nor another stay.
    EXPECT_EQ(zoneRec->Count("TriggerExit"), 0);
    EXPECT_EQ(zoneRec->Count("TriggerStay"), 1);
}

TEST_F(PhysicsComponentsTest, ADynamicBodyUnderAMovingBodyKeepsItsOwnPose) {
    // The parent glides along x; the child, left alone and without gravity,
    // stays where it is whichever of the two the physics met first.
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child registered first" : "parent registered first");
        GameObject* sled = world->CreateGameObject("Sled");
        GameObject* ball = world->CreateGameObject("Ball");
        ball->transform()->SetParent(sled->transform(), false);
        // Three metres above the sled, out of reach of its box.
        ball->transform()->SetLocalPosition({0.0f, 3.0f, 0.0f});
        auto addBody = [](GameObject* g) {
            auto* rb = g->AddComponent<Rigidbody>();
            rb->useGravity = false;
            return rb;
        };
        // The order in which the two bodies are added is what the two rounds vary.
        Rigidbody* ballBody = childFirst ? addBody(ball) : nullptr;
        Rigidbody* sledBody = addBody(sled);
        if (!childFirst) ballBody = addBody(ball);
        sled->AddComponent<BoxCollider>();
        ball->AddComponent<SphereCollider>()->radius = 0.25f;
        Steps(1);
        sledBody->SetVelocity({5.0f, 0.0f, 0.0f});
        Steps(50);  // a second
        // 50 steps of 0.02 s at 5 m/s make 5 m.
        EXPECT_NEAR(sled->transform()->Position().x, 5.0f, 0.15f) << "the parent moved";
        // In world space the ball has not moved, so its pose relative to the sled must have
        // changed by the sled's whole way.
        EXPECT_NEAR(glm::distance(ball->transform()->Position(), glm::vec3(0.0f, 3.0f, 0.0f)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(ballBody->Position(), glm::vec3(0.0f, 3.0f, 0.0f)), 0.0f, 1e-4f);
        Object::Destroy(sled);
        Steps(1);
    }
}

TEST_F(PhysicsComponentsTest, KinematicChildFollowsItsParentAndStaysWhereItIsLetGo) {
    GameObject* hand = world->CreateGameObject("Hand");
    hand->transform()->SetPosition({0, 2, 0});
    GameObject* held = world->CreateGameObject("Held");
    held->transform()->SetParent(hand->transform(), false);
    auto* rb = held->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    held->AddComponent<SphereCollider>()->radius = 0.1f;
    Steps(2);
    // The hand, touched once so far, moves and lets go between two steps.
    hand->transform()->SetPosition({1, 2, 0});
    // Passing true keeps the world pose, so the held object stays at (1, 2, 0). No step saw it
    // there while it still had a parent.
    held->transform()->SetParent(nullptr, true);
    Steps(1);
    EXPECT_NEAR(glm::distance(rb->Position(), glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
    // Attached again without moving, so its offset from the hand is zero and the next move of the
    // hand carries it to x = 3.
    held->transform()->SetParent(hand->transform(), true);
    hand->transform()->SetPosition({3, 2, 0});
    Steps(1);
    EXPECT_NEAR(glm::distance(rb->Position(), glm::vec3(3, 2, 0)), 0.0f, 1e-5f);

    // Carried about by a turning, scaled parent, it keeps its local pose exactly.
    hand->transform()->SetLocalScale({1.3f, 0.7f, 2.1f});
    held->transform()->SetLocalPosition({0.3f, 0.1f, 0.7f});
    for (int i = 0; i < 50; ++i) {
        hand->transform()->SetPosition({i * 0.013f, 1.0f, -i * 0.007f});
        hand->transform()->SetRotation(glm::angleAxis(i * 0.031f, glm::normalize(glm::vec3(1, 2, 3))));
        Steps(1);
    }
    // Compared exactly, not within a tolerance: writing the pose back through the turned and
    // scaled parent would leave rounding errors that add up over the 50 steps.
    EXPECT_EQ(held->transform()->LocalPosition(), glm::vec3(0.3f, 0.1f, 0.7f));
}

TEST_F(PhysicsComponentsTest, ColliderTakenFromUnderItsBodyStaysAsSceneryAndOnePutUnderOneGoesWithIt) {
    GameObject* cart = world->CreateGameObject("Cart");
    cart->transform()->SetPosition({0, 5, 0});
    cart->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* shield = world->CreateGameObject("Shield");
    shield->transform()->SetParent(cart->transform(), false);
    // The cart's only collider; with the box's usual height of 1, its top is half a metre above
    // its centre.
    shield->AddComponent<BoxCollider>();
    Steps(1);
    // Keeps its world pose and has no body above it any more, so it turns into fixed scenery.
    shield->transform()->SetParent(nullptr, true);
    const float top = shield->transform()->Position().y + 0.5f;
    // Half a second, in which the cart falls a little over a metre away from the shield.
    Steps(25);
    ASSERT_LT(cart->transform()->Position().y, 4.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), shield) << "left behind where it was let go";
    EXPECT_NEAR(hit.distance, 10.0f - top, 1e-3f);

    // Attached where it is, still above the cart, so the ray from above goes on hitting it first.
    shield->transform()->SetParent(cart->transform(), true);
    Steps(25);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), shield);
    EXPECT_NEAR(hit.distance, 10.0f - (shield->transform()->Position().y + 0.5f), 1e-3f) << "falls with the cart";
    // The top must also be at least half a metre lower than before, or a shield left hanging could
    // pass the check above.
    EXPECT_GT(hit.distance, 10.0f - top + 0.5f);
}

TEST_F(PhysicsComponentsTest, ColliderFieldsWrittenDirectlyReachThePhysics) {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    RaycastHit hit;
    // Found before any step has run; the default box is 1 high, so its top is at 0.5.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // No setter is called and no step is run: the query itself has to notice the new values. The
    // top is now 1 + 4 / 2 = 3, and the ray from y = 5 travels 2.
    box->size = glm::vec3(1.0f, 4.0f, 1.0f);
    box->center = glm::vec3(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // The scale halves both the centre and the size, bringing the top from 3 down to 1.5.
    zone->transform()->SetLocalScale(glm::vec3(1.0f, 0.5f, 1.0f));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(box->Bounds().Max().y, 1.5f, 1e-5f);
    // As a trigger the box stays in place, but a query told to ignore triggers passes through it.
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit, 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsComponentsTest, SharedMaterialFrictionChangedWhilePlayingReachesItsColliders) {
    auto ice = std::make_shared<PhysicMaterial>();
    ice->SetDynamicFriction(0.0f);
    // The lower of the two sides counts, so a side without friction would decide the result even
    // against a rough one.
    ice->SetFrictionCombine(PhysicMaterialCombine::Minimum);
    Ground()->GetComponent<BoxCollider>()->material = ice;
    GameObject* crate = world->CreateGameObject("Crate");
    crate->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    auto* rb = crate->AddComponent<Rigidbody>();
    // Keeps the crate sliding upright instead of tumbling when the friction comes on.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    crate->AddComponent<BoxCollider>()->material = ice;
    // Lets the crate settle on the floor before it is pushed.
    Steps(10);
    rb->SetVelocity({4.0f, 0.0f, 0.0f});
    Steps(25);
    EXPECT_NEAR(rb->Velocity().x, 4.0f, 0.05f);
    // Changes the material object itself, not the colliders that hold it. With both sides at 1 the
    // minimum is 1 too.
    ice->SetDynamicFriction(1.0f);  // both sides share it
    // With friction 1 the crate slows by about 9.8 m/s each second, so 4 m/s is gone in roughly
    // 0.4 s of this second.
    Steps(50);
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 0.05f);
}

TEST_F(PhysicsComponentsTest, PhysicsSettingsNameLayersAndKeepPairsApart) {
    WriteContent({{"build.json", R"({"scenes": ["Empty"]})"},
                  {"scenes/Empty.json", R"({"objects": []})"},
                  {"assets/physics.json", R"({"physicsSettings": {"PhysicsSettings": {
                      "gravity": [0, -20, 0],
                      "layers": [{"index": 8, "name": "Player"}, {"index": 9, "name": "Ghost"}],
                      "ignoreCollisions": [["Player", "Ghost"]]}}})"}});
    OpenContent();
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 9);
    // A name that no layer has adds nothing to the mask: bits 8 and 9 only, 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Ghost", "Nobody"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FLOAT_EQ(Physics::Gravity().y, -20.0f);

    Ground()->SetLayer(9);
    GameObject* ball = Ball("Ball", {0, 1, 0});
    ball->SetLayer(8);
    // In one second at 20 m/s² the ball falls about 10 m, from y = 1 to around -9, far below the
    // floor's underside at -1.
    Steps(50);
    EXPECT_LT(ball->transform()->Position().y, -5.0f) << "fell through the ghost floor";
}

TEST_F(PhysicsComponentsTest, GroundFromContentMeshesAndTerrainsHoldsBallsAtTheirScale) {
    // The slab is two triangles wound to face upward. The terrain is a single cell of 10 by 10
    // with all four corners at height 1.
    WriteContent({{"build.json", R"({"scenes": ["Empty"]})"},
                  {"scenes/Empty.json", R"({"objects": []})"},
                  {"assets/ground.json", R"({
                      "collisionMeshes": {"Slab": {"vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
                                                   "indices": [0, 2, 1, 0, 3, 2]}},
                      "terrains": {"Steps": {"columns": 2, "rows": 2, "cellSize": [10, 10], "heights": [1, 1, 1, 1]}}})"}});
    OpenContent();
    GameObject* slab = world->CreateGameObject("Slab");
    slab->transform()->SetLocalScale({2, 1, 2});  // 20 m across
    slab->AddComponent<MeshCollider>()->sharedMesh = world->Assets().Find<CollisionMesh>("Slab");
    GameObject* hill = world->CreateGameObject("Hill");
    hill->transform()->SetPosition({20, 0, 0});
    hill->transform()->SetLocalScale({1, 2, 1});  // heights of 1 become 2
    hill->AddComponent<TerrainCollider>()->terrainData = world->Assets().Find<TerrainData>("Steps");
    // Outside the unscaled slab, which ends at 5, but inside the scaled one, which ends at 10. If
    // the scale were lost the ball would fall past.
    GameObject* onSlab = Ball("OnSlab", {8, 2, 8});
    // Above the middle of the terrain, which runs from x = 20 to 30 and z = 0 to 10.
    GameObject* onHill = Ball("OnHill", {25, 4, 5});
    Steps(100);
    EXPECT_NEAR(onSlab->transform()->Position().y, 0.5f, 0.01f);
    // Height 1 times scale 2, plus the ball's radius of 0.5.
    EXPECT_NEAR(onHill->transform()->Position().y, 2.5f, 0.01f);
}

}  // namespace physicstest
