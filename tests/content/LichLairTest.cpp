/*
 * Loads the lair scene afresh for each test, steps the world at 60 frames a second and checks what
 * its inhabitants do on their own. The fixture looks up the hero and the companion once the scene
 * has run two frames, and the walking test then moves the hero by hand to provoke a response. The
 * guard and lantern tests give no input at all: they sample the state after each step and judge
 * the extremes seen over the whole run.
 */
#include "support/GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/LightFlicker.h"
#include "game/enemies/CompanionAI.h"
#include "game/enemies/WaypointPatrol.h"
#include "game/play/GameManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

// The shipped lair, loaded on its own: who moves there before the hero does
// anything, and the companion's walk after the hero.
class LichLairTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        world->Scenes().LoadNow("LichLair", engine::LoadSceneMode::Single);
        Frames(2);
        hero = GameManager::Instance()->Player().Get();
        companion = world->FindFirstObjectOfType<CompanionAI>();
    }
    // Dereferences both pointers, so a test must assert them first. Height counts towards the
    // distance too.
    float CompanionDistance() const {
        return glm::distance(companion->transform()->Position(), hero->transform()->Position());
    }
    // Borrowed from the loaded scene, never deleted here; null until SetUp has found them.
    engine::GameObject* hero = nullptr;
    CompanionAI* companion = nullptr;
};

TEST_F(LichLairTest, TheCompanionWalksAfterTheHeroAndStandsOnceNearOrTooFar) {
    ASSERT_TRUE(hero && companion);
    auto* animator = companion->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    auto* body = hero->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);  // the hero is placed by hand here
    Frames(120, 1.0 / 60.0);
    EXPECT_LT(CompanionDistance(), 3.0f) << "it starts 2.8 m off and comes no nearer than its stopping distance";
    EXPECT_FALSE(animator->GetBool("isWalking"));

    hero->transform()->SetPosition({4.0f, 1.0f, 6.0f});
    Frames(20, 1.0 / 60.0);
    EXPECT_TRUE(animator->GetBool("isWalking")) << "the hero stepped away within the follow radius";
    Frames(240, 1.0 / 60.0);
    EXPECT_LT(CompanionDistance(), 2.6f) << "it caught up";
    EXPECT_FALSE(animator->GetBool("isWalking"));

    // Taken before the hero moves, so the check below measures the companion's own drift. It stood
    // within 2.6 m of the hero, who now jumps 14 m along z, which leaves at least 11.4 m between
    // them.
    const glm::vec3 left = companion->transform()->Position();
    hero->transform()->SetPosition({4.0f, 1.0f, 20.0f});  // out of its 8 m radius
    Frames(120, 1.0 / 60.0);
    EXPECT_LT(glm::distance(companion->transform()->Position(), left), 0.5f) << "a hero out of reach is not followed";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LichLairTest, TheLanternTurnsThePatrollingGuardBackWhileTheHeroKeepsAway) {
    auto* guard = world->FindFirstObjectOfType<WaypointPatrol>();
    ASSERT_TRUE(guard);
    // Starting from the guard's own z keeps the maximum right even if it first walks south.
    float farthestNorth = guard->transform()->Position().z;
    bool feared = false;
    for (int i = 0; i < 60 * 16; ++i) {
        world->Step(1.0 / 60.0);
        farthestNorth = std::max(farthestNorth, guard->transform()->Position().z);
        feared = feared || guard->EnemyState() == EnemyState::Feared;
        // Checked on every frame, since a brief chase would not show in the final state; the first
        // one ends the test.
        ASSERT_NE(guard->EnemyState(), EnemyState::Chase) << "nobody in its radar, frame " << i;
    }
    EXPECT_TRUE(feared) << "its north waypoint lies inside the lantern's light";
    EXPECT_LT(farthestNorth, 16.5f) << "the lantern sent it back before it reached the waypoint at 18";
    EXPECT_EQ(guard->EnemyState(), EnemyState::Patrol) << "and it went back to its patrol";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LichLairTest, TheLanternsLightBreathesAlongItsCurveAndLoops) {
    LightFlicker* flicker = world->FindFirstObjectOfType<LightFlicker>();
    ASSERT_TRUE(flicker && flicker->flickeringLight.Get());
    const engine::Light* light = flicker->flickeringLight.Get();
    // The first sample replaces both extremes, and `last` starts at the present intensity so that
    // the first step is not counted as a jump.
    float low = 100.0f, high = 0.0f, steepest = 0.0f, last = light->Intensity();
    for (int i = 0; i < 60 * 5; ++i) {  // two and a half loops of the two-second curve
        world->Step(1.0 / 60.0);
        const float now = light->Intensity();
        low = std::min(low, now);
        high = std::max(high, now);
        steepest = std::max(steepest, std::abs(now - last));
        last = now;
    }
    EXPECT_NEAR(low, 1.2f, 0.05f);
    EXPECT_NEAR(high, 2.2f, 0.05f);
    // A random flicker jumps by up to a whole unit between holds; the curve
    // moves at most about a twentieth a frame.
    EXPECT_LT(steepest, 0.06f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
