/*
 * Runs the boss controller inside the HUD fixture's play scene and reads its effects through the
 * boss bar, animator parameters, hit collider, held projectile, sound records and log. The tests
 * build a boss with MakeBoss, adjust its time ranges, then advance the world with Frames or
 * deliver hits and animation messages by hand. Giving a range the same lower and upper value makes
 * its random draw predictable. Since the animator's one state raises no messages of its own here,
 * the tests send A_M_TriggerThrow and A_M_Die themselves.
 */
#include "support/HudFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/LichBossController.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// The boss in the HUD fixture's play scene: an animator with the five
// parameters, two hands, a hit volume, a projectile template and a target.
class LichBossControllerTest : public testing_support::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Load("Play");
        hud = OpenHud();
        log.Clear();  // the fixture's scene has no music to silence
    }

    // Builds a complete boss at the origin and switches it on last. The clip list is a parameter
    // so that a test can pass an empty one; the default single clip makes the name of the played
    // sound predictable.
    LichBossController* MakeBoss(std::vector<std::shared_ptr<engine::AudioClip>> clips = {
                                     std::make_shared<engine::AudioClip>("Roar", 0.5f)}) {
        GameObject* g = world->CreateGameObject("Boss");
        // Kept inactive while components are added and references assigned, so that the controller
        // is first enabled with its animator, hands, detector, projectile and target in place.
        g->SetActive(false);
        auto asset = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        asset->controller = engine::AnimatorController::Parse(
            R"({"parameters": [{"name": "Hide", "type": "Bool"}, {"name": "Attack No", "type": "Float"},
                               {"name": "Attack", "type": "Trigger"}, {"name": "Receive Hit", "type": "Trigger"},
                               {"name": "Die", "type": "Trigger"}],
                "states": [{"name": "Idle", "length": 1, "loop": true}]})",
            error);
        // A failed parse is reported here with its message; otherwise it would show up later as
        // parameters that never change.
        EXPECT_TRUE(asset->controller) << error;
        auto* anim = g->AddComponent<engine::Animator>();
        anim->runtimeAnimatorController = asset;
        auto* source = g->AddComponent<engine::AudioSource>();
        auto* boss = g->AddComponent<LichBossController>();
        boss->animator = anim;
        boss->audioSource = source;
        boss->attackClips = std::move(clips);
        // Walks over the addresses of the two hand fields so one body can fill both. Comparing the
        // address picks the side: the right hand goes to x = 1, the left to x = -1, both 2 m up.
        for (auto* hand : {&boss->rightHandSpawn, &boss->leftHandSpawn}) {
            GameObject* h = world->CreateGameObject(hand == &boss->rightHandSpawn ? "RightHand" : "LeftHand");
            h->transform()->SetParent(g->transform(), false);
            h->transform()->SetLocalPosition({hand == &boss->rightHandSpawn ? 1.0f : -1.0f, 2.0f, 0.0f});
            *hand = h->transform();
        }
        GameObject* volume = world->CreateGameObject("HitVolume");
        volume->transform()->SetParent(g->transform(), false);
        volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
        boss->colliderDetector = volume->AddComponent<ColliderDetector>();
        GameObject* shot = world->CreateGameObject("Shot");
        // The template stays inactive, so a projectile seen active in a hand has been switched on
        // by the attack.
        shot->SetActive(false);
        shot->AddComponent<engine::Rigidbody>();
        shot->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        boss->projectile = shot->AddComponent<Projectile>();
        GameObject* target = world->CreateGameObject("Target");
        // Straight along +z from the boss, so facing the target means a forward z of 1.
        target->transform()->SetPosition({0.0f, 0.0f, 6.0f});
        boss->SetTarget(target->transform());
        g->SetActive(true);
        return boss;
    }
    engine::Collider* HitCollider(LichBossController& boss) { return boss.colliderDetector->Collider(); }

    HUDMenu* hud = nullptr;
};

// The hero's health object must start inactive, otherwise finding it active after MakeBoss would
// prove nothing. The bar's pair is current health and maximum, 20 of 20 here.
TEST_F(LichBossControllerTest, EnablingShowsTheFullBossBarAndLetsTheHeroBeHurt) {
    ASSERT_FALSE(Health()->gameObject()->ActiveSelf());
    LichBossController* boss = MakeBoss();
    EXPECT_TRUE(hud->BossHealthBar()->gameObject()->ActiveSelf());
    EXPECT_EQ(hud->BossHealthBar()->FillAmount(), glm::vec2(20.0f, 20.0f));
    EXPECT_TRUE(Health()->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(boss->CurrentHealth(), 20.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Steps of 0.25 s add up exactly in floating point, so the limit is met and not just missed. Three
// steps give 0.75 and the boss is still shown; the fourth gives 1.0 and hides it. Two more make
// 0.5, the whole hide time, and it shows again with its hit volume back on.
TEST_F(LichBossControllerTest, PhasesEndOnTheFrameTheirTimeReachesTheDrawAndHidingSwitchesTheHitVolumeOff) {
    LichBossController* boss = MakeBoss();
    boss->SetTarget(nullptr);  // hides and shows without a target, never attacks
    boss->timeToShow = {1.0f, 1.0f};
    boss->timeToHide = {0.5f, 0.5f};
    Frames(3, 0.25);
    EXPECT_FALSE(boss->IsHidden()) << "0.75 s shown";
    Frames(1, 0.25);
    EXPECT_TRUE(boss->IsHidden()) << "hides when the show time reaches 1.0";
    EXPECT_TRUE(boss->animator->GetBool("Hide"));
    EXPECT_FALSE(HitCollider(*boss)->Enabled());
    Frames(2, 0.25);
    EXPECT_FALSE(boss->IsHidden());
    EXPECT_TRUE(HitCollider(*boss)->Enabled());
    EXPECT_FALSE(boss->TempProjectile()) << "no target, no attack";
}

// Health goes 20 - 5 = 15, then 15 - 15 = 0, so death is tested at exactly zero and not below it.
TEST_F(LichBossControllerTest, TheKillingHitSetsBothTriggersAndLaterHitsAndDeathMessagesChangeNothing) {
    LichBossController* boss = MakeBoss();
    int died = 0;
    boss->onDie.AddListener(boss, [&] { ++died; });
    // Hidden beforehand, so that being shown afterwards can only come from the hit.
    boss->SetIsHidden(true);
    boss->Listener_ReceiveHit(5.0f);
    EXPECT_FALSE(boss->IsHidden()) << "a hit always shows the boss";
    EXPECT_EQ(hud->BossHealthBar()->FillAmount(), glm::vec2(15.0f, 20.0f));
    EXPECT_FALSE(boss->HasDead());
    boss->Listener_ReceiveHit(15.0f);  // exactly what is left
    EXPECT_FLOAT_EQ(boss->CurrentHealth(), 0.0f);
    EXPECT_TRUE(boss->HasDead());
    EXPECT_TRUE(boss->animator->GetBool("Receive Hit"));
    EXPECT_TRUE(boss->animator->GetBool("Die"));
    // Clears the pending trigger. If a later hit set it again, the check below would find it true.
    boss->animator->ResetTrigger("Die");
    boss->Listener_ReceiveHit(5.0f);
    EXPECT_FLOAT_EQ(boss->CurrentHealth(), 0.0f) << "a hit after death is ignored";
    EXPECT_FALSE(boss->animator->GetBool("Die"));
    // The death message is sent twice, and the listener must still be called once.
    boss->SendMessage("A_M_Die");
    boss->SendMessage("A_M_Die");
    EXPECT_EQ(died, 1);
    // With a show time of zero a living boss would soon hide, so staying shown over these frames
    // is due to its death.
    boss->timeToShow = {0.0f, 0.0f};
    Frames(3, 0.5);
    EXPECT_FALSE(boss->IsHidden()) << "the dead boss stays shown";
    EXPECT_FALSE(boss->TempProjectile()) << "and never attacks";
}

// The seed makes the random choices repeatable, yet the test accepts either hand and does not
// depend on which one is drawn.
TEST_F(LichBossControllerTest, AttacksConjureInAHandAndOnlyTheProjectileStillHeldIsThrownOnce) {
    engine::Random::InitState(7);
    LichBossController* boss = MakeBoss();
    // Far longer than the few tenths of a second played here, so hiding cannot interrupt the
    // attacks.
    boss->timeToShow = {100.0f, 100.0f};
    Frames(1, 0.1);  // a zero attack delay: an attack every shown frame
    Projectile* first = boss->TempProjectile().Get();
    ASSERT_TRUE(first);
    const engine::Transform* hand = first->transform()->Parent();
    EXPECT_TRUE(hand == boss->rightHandSpawn.Get() || hand == boss->leftHandSpawn.Get());
    EXPECT_EQ(first->transform()->LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(first->gameObject()->ActiveSelf());
    EXPECT_NEAR(boss->transform()->Forward().z, 1.0f, 1e-4f) << "turns to the target about the vertical axis";
    // The second attack replaces the held projectile. The first keeps its hand as parent but is no
    // longer the one a throw message releases.
    Frames(1, 0.1);
    Projectile* second = boss->TempProjectile().Get();
    ASSERT_TRUE(second && second != first);
    EXPECT_NE(first->transform()->Parent(), nullptr) << "an unthrown projectile stays in its hand";

    // Keeps a third attack from starting in the frames below, which would replace the projectile
    // under test. The sound count of 2 at the end confirms it.
    boss->delayBetweenAttacks = {100.0f, 100.0f};
    boss->SendMessage("A_M_TriggerThrow");
    EXPECT_EQ(second->transform()->Parent(), nullptr);
    EXPECT_FALSE(second->RB()->IsKinematic()) << "thrown";
    EXPECT_NE(first->transform()->Parent(), nullptr);
    const glm::vec3 flying = second->RB()->Velocity();
    Frames(2, 0.1);
    // Stopping the projectile makes a repeated throw visible, because any new launch would give it
    // a velocity again.
    second->RB()->SetVelocity({0.0f, 0.0f, 0.0f});
    boss->SendMessage("A_M_TriggerThrow");
    EXPECT_EQ(second->RB()->Velocity(), glm::vec3(0.0f)) << "a second message does not throw it again";
    EXPECT_NE(flying, glm::vec3(0.0f));
    EXPECT_EQ(engine::AudioDevice::Of(*world).Count(engine::AudioEventKind::OneShot, "Roar"), 2);
}

// The attack delay is zero, so a normal frame would attack at once. Five frames at scale 0 must
// leave the hand empty, and one frame after the scale returns to 1 must fill it, even with no clip
// to play.
TEST_F(LichBossControllerTest, WithoutClipsItStillAttacksAndAtTimeScaleZeroNothingMoves) {
    LichBossController* boss = MakeBoss({});
    engine::Time::SetTimeScale(0.0f);
    Frames(5, 0.1);
    EXPECT_FALSE(boss->TempProjectile()) << "a frame of no scaled time starts no attack";
    EXPECT_FALSE(boss->IsHidden());
    engine::Time::SetTimeScale(1.0f);
    boss->timeToShow = {100.0f, 100.0f};
    Frames(1, 0.1);
    EXPECT_TRUE(boss->TempProjectile());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
