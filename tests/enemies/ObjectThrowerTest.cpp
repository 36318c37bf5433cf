/*
 * Tests bursts of throws from a thrower with one pool of ordinary items and one of bombs. A burst
 * begins with SetMaxThrows, throw animations start as time passes, and an item is launched when
 * the test sends A_M_Throw in place of the animation. Items then end by physics contact, by
 * falling too far or by time, and listeners count catches, lost lives and finished bursts. Later
 * steps depend on earlier ones: the next burst's delay starts only after the last item has ended.
 */
#include "support/HudFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rig/VirtualCamera.h"
#include "game/enemies/ObjectThrower.h"
#include "game/enemies/Throwable.h"
#include "game/story/GameEnding.h"
#include "game/flow/PlayEvents.h"
#include "game/story/Objective.h"

#include <functional>

using engine::GameObject;
using engine::LogLevel;

namespace {

// A thrower at x = 0 with its launch point 3 m up, a basket right under it
// (x from -1 to 1) and ground beyond; items dropped with no force land in the
// basket, items thrown sideways at 5 m/s land on the ground.
class ObjectThrowerTest : public testing_support::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Load("Play");
        OpenHud();
        // Flight times in these tests rely on this value, so it is set here and not taken from the
        // scene.
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        auto* heroBody = Hub()->Player()->GetComponent<engine::Rigidbody>();
        // The hero is held still high above the lane, where no item can hit him. His x of 12 still
        // matters, as it enters the delay between bursts.
        heroBody->SetIsKinematic(true);
        Hub()->Player()->transform()->SetPosition({12.0f, 50.0f, 0.0f});
        // Both boxes are 1 m high and centred at y = -0.5, so their tops lie at y = 0. The basket
        // covers x from -1 to 1 and the ground continues from 1 to 21 without a gap.
        basket = Box("Basket", {0.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
        ground = Box("Ground", {11.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 2.0f});

        GameObject* g = world->CreateGameObject("Granny");
        // Inactive until the animator, launch point and both pools are set, so the thrower is
        // enabled with all of them present.
        g->SetActive(false);
        auto asset = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        asset->controller = engine::AnimatorController::Parse(
            R"({"parameters": [{"name": "Throw", "type": "Trigger"}], "states": [{"name": "Idle", "length": 1, "loop": true}]})",
            error);
        auto* anim = g->AddComponent<engine::Animator>();
        anim->runtimeAnimatorController = asset;
        thrower = g->AddComponent<ObjectThrower>();
        thrower->animator = anim;
        GameObject* home = world->CreateGameObject("Home");
        home->transform()->SetParent(g->transform(), false);
        home->transform()->SetLocalPosition({0.0f, 3.0f, 0.0f});
        // Must be assigned before the Item calls below, which hang each item under it.
        thrower->throwAbleParent = home->transform();
        thrower->destination = basket->transform();
        thrower->initialDirection = {1.0f, 0.0f, 0.0f};
        thrower->throwWait = 0.05f;
        GameObject* cam = world->CreateGameObject("BombCam");
        cam->SetActive(false);
        bombCam = cam->AddComponent<engine::VirtualCamera>();
        thrower->throwablesPool.emplace_back(Item("Item", "Throwable"));
        thrower->bombsPool.emplace_back(Item("Bomb", "bombThrowable"));
        g->SetActive(true);
        thrower->onDestinationReached.AddListener(thrower, [this] { ++caught; });
        thrower->onDeductLife.AddListener(thrower, [this] { ++lost; });
        thrower->onBurstComplete.Subscribe(this, [this] { ++bursts; }, thrower);
        // Messages logged while the scene was being built would otherwise be added to the counts
        // the tests check.
        log.Clear();
    }

    // The tag doubles as the object's name. Items decide by tag whether they landed in the basket,
    // on the ground or on a bouncer.
    GameObject* Box(const char* tag, const glm::vec3& at, const glm::vec3& size) {
        GameObject* b = world->CreateGameObject(tag);
        b->SetTag(tag);
        b->transform()->SetPosition(at);
        b->AddComponent<engine::BoxCollider>()->SetSize(size);
        return b;
    }
    // Makes an idle pool item: inactive and resting at the launch point. It reads the thrower's
    // parent, so that must be set first.
    Throwable* Item(const char* name, const char* tag) {
        GameObject* i = world->CreateGameObject(name);
        i->SetActive(false);
        i->transform()->SetParent(thrower->throwAbleParent.Get(), false);
        i->AddComponent<engine::Rigidbody>();
        i->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        auto* t = i->AddComponent<Throwable>();
        t->originalTag = tag;
        t->destinationTags = {"Basket"};
        t->disableObjectTags = {"Ground"};
        t->bounceObjectTags = {"Bouncer"};
        t->bombThrowCam = bombCam;
        return t;
    }
    // Starts one throw animation and answers it with the throwing moment.
    void ThrowOne(float force) {
        // Waits until an animation has begun that has not been answered yet. The bound of 30
        // frames is 0.6 s, well above the fixture's wait of 0.05 s, so a thrower that never starts
        // fails the check below and does not hang the test.
        for (int i = 0; i < 30 && thrower->CrrThrows() <= thrown; ++i) Frames(1, 0.02);
        ASSERT_GT(thrower->CrrThrows(), thrown);
        ++thrown;
        // Set just before the message, so throws of the same burst can use different forces.
        thrower->initialForce = force;
        thrower->SendMessage("A_M_Throw");
    }
    // Launched items are active and resting ones are not, so this is the number in flight. Copies
    // added to a pool are counted too.
    int ActiveItems() const {
        int n = 0;
        for (auto* pool : {&thrower->throwablesPool, &thrower->bombsPool})
            for (const auto& t : *pool) n += t->gameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }

    ObjectThrower* thrower = nullptr;
    GameObject* basket = nullptr;
    GameObject* ground = nullptr;
    engine::VirtualCamera* bombCam = nullptr;
    int caught = 0, lost = 0, bursts = 0;
    // Compared with CrrThrows, which starts again from 0 in a new burst, so a test that plays a
    // second burst has to reset this as well.
    int thrown = 0;  // throwing moments sent in this burst
};

// Frames of 0.25 s give 0.25, 0.5 and 0.75: the first animation starts on the third frame, when
// the sum is above 0.5. The second has started three frames later. The last 30 frames last 7.5 s,
// time for many more, but the burst stops at 3.
TEST_F(ObjectThrowerTest, ThrowAnimationsStartOnlyOnceTheWaitIsExceeded) {
    thrower->throwWait = 0.5f;
    thrower->SetMaxThrows(3);
    Frames(2, 0.25);
    EXPECT_EQ(thrower->CrrThrows(), 0) << "0.5 accumulated is not more than 0.5";
    Frames(1, 0.25);
    EXPECT_EQ(thrower->CrrThrows(), 1);
    Frames(3, 0.25);
    EXPECT_EQ(thrower->CrrThrows(), 2);
    Frames(30, 0.25);
    EXPECT_EQ(thrower->CrrThrows(), 3) << "a burst starts no more than its throws";
    EXPECT_EQ(log.Count(LogLevel::Debug, "Throw"), 3);
    EXPECT_EQ(ActiveItems(), 0) << "items leave only at the animation's throwing moment";
}

TEST_F(ObjectThrowerTest, TheBurstEndsWithItsLastItemAndCompletesAfterTheDistanceDelay) {
    thrower->bombsPool.clear();  // an empty pool throws from the other
    thrower->initialDirection = {1.0f, 1.0f, 0.0f};
    thrower->SetMaxThrows(2);
    ThrowOne(5.0f);  // a high throw onto the ground, about 1.3 s
    ThrowOne(0.0f);  // dropped into the basket, and ends first
    EXPECT_EQ(thrower->throwablesPool.size(), 2u) << "a pool whose items all fly grows by a copy";
    Frames(50, 0.02);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(lost, 0) << "the long throw is still flying";
    EXPECT_EQ(log.Count(LogLevel::Debug, "delay"), 0) << "a catch with an item in flight does not end the burst";
    for (int i = 0; i < 60 && lost == 0; ++i) Frames(1, 0.02);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "Deduct Life"), 1);
    // The 12 m are the hero's x of 12 from the thrower at 0. His height of 50 m is not counted, as
    // it would make the delay much longer.
    EXPECT_EQ(log.Count(LogLevel::Debug, "delay 11"), 1) << "8 s + 12 m / 4";
    EXPECT_EQ(ActiveItems(), 0);
    for (const auto& t : thrower->throwablesPool)
        EXPECT_EQ(t->transform()->Parent(), thrower->throwAbleParent.Get()) << "idle items rest at home";
    Frames(545, 0.02);  // 10.9 s of the 11
    EXPECT_EQ(bursts, 0);
    // A few frames of slack around 11 s, since 0.02 s steps do not add up exactly.
    for (int i = 0; i < 10 && bursts == 0; ++i) Frames(1, 0.02);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(thrower->CrrThrows(), 0) << "the next burst starts over";
}

// Play is ended at two moments: with an animation begun but its item not yet launched, and with
// the burst over while the delay to the next one runs. Both must stop the thrower for good until a
// new objective starts.
TEST_F(ObjectThrowerTest, OncePlayHasEndedNothingMoreIsThrownAndNoBurstFollows) {
    struct Case {
        const char* name;
        int throws;             // of the burst
        bool waitForBurstEnd;   // end play while the next burst's delay runs, else after the first animation began
        std::function<void(GameEnding&)> end;
    } cases[] = {
        {"caught in the middle of a burst", 3, false, [](GameEnding& e) { e.CaughtPlayer(); }},
        {"results up before the next burst", 1, true, [](GameEnding& e) { e.EndMiniGame(1, 1, "Best"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ending = world->CreateGameObject("Ending")->AddComponent<GameEnding>();
        Hub()->SetGameEnding(ending);
        // With a divider of 0 the distance adds nothing and the delay is 0.5 s. The 200 frames
        // played after the end last 4 s, so a burst that was still going to complete would do so
        // within them.
        thrower->burstDelay = 0.5f;
        thrower->delayDivider = 0.0f;
        caught = lost = bursts = thrown = 0;
        log.Clear();
        thrower->SetMaxThrows(c.throws);
        for (int i = 0; i < 30 && thrower->CrrThrows() == 0; ++i) Frames(1, 0.02);
        ASSERT_EQ(thrower->CrrThrows(), 1);
        if (c.waitForBurstEnd) {
            ThrowOne(0.0f);  // dropped into the basket
            for (int i = 0; i < 100 && log.Count(LogLevel::Debug, "delay") == 0; ++i) Frames(1, 0.02);
            ASSERT_EQ(caught, 1) << "the burst ended and its delay runs";
        }
        // Finished items plus those in flight: 0 in the first case, 1 in the second. The sum stays
        // the same when an item lands, so it grows only through a new launch.
        const int launched = caught + lost + ActiveItems();
        c.end(*ending);
        thrower->SendMessage("A_M_Throw");  // a begun animation's throwing moment
        Frames(200, 0.02);
        EXPECT_EQ(thrower->CrrThrows(), 1) << "no throw animation after the end";
        EXPECT_EQ(caught + lost + ActiveItems(), launched) << "nothing launched after the end";
        EXPECT_EQ(bursts, 0) << "no next burst";

        // The next case plays a new objective: the end no longer holds.
        auto* next = world->CreateGameObject("Next")->AddComponent<Objective>();
        // Lifts the end of play that the previous case caused; without it the thrower would stay
        // stopped in the next case.
        PlayEvents::Current().objectiveStarted.Raise(*next);
        engine::Object::Destroy(next->gameObject());
        engine::Object::Destroy(ending->gameObject());
        Frames(1, 0.02);
    }
}

// A throwing moment counts only after an animation has begun. With both pools empty the throw logs
// a warning, yet still uses up the burst's single throw, so the burst ends: the delay is 1 s plus
// no distance share, and 60 frames (1.2 s) are enough to complete it.
TEST_F(ObjectThrowerTest, StrayMessagesLaunchNothingAndEmptyPoolsStillCompleteTheBurst) {
    thrower->SendMessage("A_M_Throw");
    EXPECT_EQ(ActiveItems(), 0) << "no animation was started";
    thrower->throwablesPool.clear();
    thrower->bombsPool.clear();
    thrower->burstDelay = 1.0f;
    thrower->delayDivider = 0.0f;  // no distance share rather than an endless wait
    thrower->SetMaxThrows(1);
    ThrowOne(0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no item"), 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "delay 1"), 1);
    Frames(60, 0.02);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(caught + lost, 0);
}

// With the ordinary pool empty the bomb is the only choice. It reaches the basket in about 0.75 s,
// so after 60 frames (1.2 s) it is already on its way back, and the catch is not counted until
// that return is over.
TEST_F(ObjectThrowerTest, ACaughtBombFliesBackUnderItsCameraAndEndsAsACatchWithinBoundedTime) {
    thrower->throwablesPool.clear();
    thrower->SetMaxThrows(1);
    ThrowOne(0.0f);
    Throwable* bomb = thrower->bombsPool[0].Get();
    Frames(60, 0.02);
    ASSERT_TRUE(bomb->Rethrow()) << "a bomb in the basket is sent back";
    EXPECT_TRUE(bomb->gameObject()->CompareTag("bomb"));
    EXPECT_TRUE(bombCam->gameObject()->ActiveSelf());
    EXPECT_EQ(bombCam->Follow(), bomb->transform());
    EXPECT_EQ(caught, 0);
    // Its flight ends at the launch point, where nothing stops it: it still
    // counts as caught once the return time is up.
    Frames(160, 0.02);
    EXPECT_EQ(caught, 1);
    EXPECT_FALSE(bomb->gameObject()->ActiveSelf());
    EXPECT_FALSE(bombCam->gameObject()->ActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Debug, "delay"), 1);
}

// With basket and ground switched off nothing can end a flight by contact, which leaves the two
// fallback limits.
TEST_F(ObjectThrowerTest, AnItemThatTouchesNothingIsLostOnceItFallsOutOrFloatsTooLong) {
    basket->SetActive(false);
    ground->SetActive(false);
    thrower->bombsPool.clear();
    thrower->SetMaxThrows(2);
    ThrowOne(0.0f);  // falls for ever
    // Four seconds of free fall cover about 78 m, enough to pass the kill height long before the
    // ten second limit.
    Frames(200, 0.02);
    EXPECT_EQ(lost, 1) << "below the kill height";
    ThrowOne(0.0f);
    // The pool still has one item, used again after its first loss. Dropped without force and
    // without gravity it hangs at the launch point, so only the time limit can end it: nothing
    // after 400 frames (8 s), lost by 520 frames (10.4 s).
    thrower->throwablesPool[0]->gameObject()->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    Frames(400, 0.02);
    EXPECT_EQ(lost, 1);
    Frames(120, 0.02);
    EXPECT_EQ(lost, 2) << "ten seconds in the air";
}

// The two offsets lie just either side of the 2 m limit. At 1.9 the bounce is aimed at the basket,
// with a sideways speed of 1.9 / 1.5, about 1.27 m/s. At 2.1 the item takes the fallback velocity
// (-3, 7, 0) passed to ThrowObject.
TEST_F(ObjectThrowerTest, BouncesAimIntoTheBasketOnlyFromCloseBy) {
    for (const float offset : {1.9f, 2.1f}) {
        SCOPED_TRACE(offset);
        GameObject* bouncer = world->CreateGameObject("Bouncer");
        bouncer->SetTag("Bouncer");
        bouncer->transform()->SetPosition({0.0f, 1.5f, 0.0f});
        bouncer->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        Throwable* item = thrower->throwablesPool[0].Get();
        item->maxDestinationDistanceThrow = 2.0f;
        engine::Transform* goal = basket->transform();
        // The bouncer's top is at y = 2 and the item's radius is 0.2, so at contact its centre is
        // at about 2.2, level with the goal. The distance between them is then practically the
        // offset alone.
        goal->SetPosition({offset, 2.2f, 0.0f});
        item->gameObject()->SetActive(true);
        item->transform()->SetParent(nullptr, true);
        item->transform()->SetPosition({0.0f, 2.25f, 0.0f});
        // Called on the item directly, without the thrower's burst logic, so the downward start
        // and the fallback velocity are fully under the test's control.
        item->ThrowObject({0, -1, 0}, 1.0f, goal, thrower->throwAbleParent.Get(), {-3, 7, 0}, 1.0f, {}, {});
        auto* rb = item->gameObject()->GetComponent<engine::Rigidbody>();
        // Runs until the item moves upwards, which means it has bounced, and reads the velocity
        // before gravity has changed it much.
        for (int i = 0; i < 20 && rb->Velocity().y <= 0.0f; ++i) Frames(1, 0.02);
        if (offset < 2.0f)
            EXPECT_NEAR(rb->Velocity().x, offset / 1.5f, 0.1f) << "aimed to land in 1.5 s";
        else
            EXPECT_NEAR(glm::length(rb->Velocity() - glm::vec3(-3, 7, 0)), 0.0f, 0.01f);
        // Removed at once so that the second pass does not find two bouncers in the same place.
        // The basket, moved to serve as the goal, goes back to its usual position.
        world->DestroyImmediate(bouncer);
        goal->SetPosition({0.0f, -0.5f, 0.0f});
        item->gameObject()->SetActive(false);
    }
}

}  // namespace
