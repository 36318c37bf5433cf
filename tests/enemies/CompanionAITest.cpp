/*
 * Runs the companion in a small world with a floor, a hub and a hero, and checks when it follows,
 * when it shows itself walking and what it does when a part is absent. SetUp builds the world in
 * dependency order: the mesh after the floor, the companion after the hub that names the hero. A
 * test then sets the radius and speed on the component, moves the hero, lets frames run, and reads
 * the result from the agent, the animator flag and the position. The hero has no movement of its
 * own, so its place changes only when a test sets it.
 */
#include "support/GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/CompanionAI.h"
#include "game/play/GameManager.h"

#include <glm/glm.hpp>

#include <cmath>
#include <vector>

using engine::LogLevel;

// A 30 m floor with a navigation mesh, a hub whose player is "Hero", and the
// shipped companion template placed at the origin.
class CompanionAITest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        engine::GameObject* floor = world->CreateGameObject("Floor");
        // The box is 1 m high and centred at -0.5, which puts its top at y = 0, where the
        // companion stands.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {30, 1, 30};
        floor->AddComponent<engine::NavMeshWalkable>();
        // The floor must have its collider and walkable mark before this. Without a mesh the
        // walking checks would mean nothing, hence the ASSERT.
        ASSERT_TRUE(engine::NavMeshSystem::Of(*world).Rebuild());
        hero = world->CreateGameObject("Hero");
        // The hub complains of the scene's missing screens; only the companion matters here.
        world->CreateGameObject("GameManager")->AddComponent<GameManager>()->player = hero;
        companion = world->Instantiate(*world->Assets().Template("Companion"));
        // Drops what building the scene logged, so that the tests count errors from zero.
        log.Clear();
    }
    CompanionAI& Ai() { return *companion->GetComponent<CompanionAI>(); }
    engine::NavMeshAgent& Agent() { return *companion->GetComponent<engine::NavMeshAgent>(); }
    bool Walking() { return companion->GetComponent<engine::Animator>()->GetBool("isWalking"); }
    glm::vec3 At() { return companion->transform()->Position(); }
    // Ground distance from the companion to the hero.
    float Gap() {
        glm::vec3 d = hero->transform()->Position() - At();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    engine::GameObject* hero = nullptr;
    engine::GameObject* companion = nullptr;
};

TEST_F(CompanionAITest, ItFollowsOnlyAHeroStrictlyInsideItsRadius) {
    struct Case {
        const char* what;
        float distance;
        glm::vec3 hero;
        bool follows;
    };
    const std::vector<Case> cases = {
        {"the default radius of 0 never follows", 0.0f, {3, 0, 0}, false},
        {"inside the radius", 8.0f, {6, 0, 0}, true},
        {"exactly at the radius", 6.0f, {6, 0, 0}, false},
        {"beyond the radius", 5.0f, {6, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one companion. The agent is warped along with the transform and its path
        // dropped, or the last row's walk would carry over into this one.
        companion->transform()->SetPosition({0, 0, 0});
        Agent().Warp({0, 0, 0});
        Agent().ResetPath();
        hero->transform()->SetPosition(c.hero);
        Ai().distance = c.distance;
        Frames(120);
        // Following has to show twice: the gap falls below 3 m, and the companion is more than 1 m
        // from the origin. A companion that stands still meets neither, as the hero starts 3 or 6
        // m away.
        EXPECT_EQ(Gap() < 3.0f, c.follows) << "gap " << Gap();
        EXPECT_EQ(glm::length(At()) > 1.0f, c.follows);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CompanionAITest, AHeroWhoWalksOutOfTheRadiusIsLeftAndFollowedAgainOnReturn) {
    Ai().distance = 8.0f;
    hero->transform()->SetPosition({5, 0, 0});
    Frames(120);
    ASSERT_LT(Gap(), 2.0f) << "caught up, within its stopping distance";
    EXPECT_FALSE(Walking()) << "standing beside the hero";

    hero->transform()->SetPosition({-10, 0, 5});  // more than 8 m away now
    // The first 60 frames let leftover motion die out, and only the next 60 have to be still.
    Frames(60);
    const glm::vec3 left = At();
    Frames(60);
    EXPECT_LT(glm::distance(At(), left), 0.05f) << "it stands where it was";
    EXPECT_FALSE(Walking());

    // Measured from where the companion stopped, so the hero is 6 m away, inside the radius of 8,
    // wherever that was.
    hero->transform()->SetPosition(left + glm::vec3(-6, 0, 0));  // back inside
    Frames(30);
    EXPECT_TRUE(Walking());
    auto* animator = companion->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "the shipped controller follows the flag";
    Frames(120);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_LT(Gap(), 2.0f);
}

TEST_F(CompanionAITest, WalkingShowsOnlyAboveATenthOfAMetrePerSecond) {
    Ai().distance = 20.0f;
    hero->transform()->SetPosition({10, 0, 0});
    struct Case {
        float speed;
        bool walking;
    };
    // The threshold is strict: a top speed of exactly 0.1 does not count as walking. The slow rows
    // come first, so the hero is still far ahead when the fast one runs.
    for (const Case c : {Case{0.1f, false}, Case{0.05f, false}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.speed);
        Ai().speed = c.speed;
        Frames(60);
        EXPECT_LE(glm::length(Agent().Velocity()), c.speed + 1e-4f);
        EXPECT_EQ(Walking(), c.walking);
    }
}

TEST_F(CompanionAITest, ASpeedOfZeroOrLessKeepsItStillAndFinite) {
    Ai().distance = 20.0f;
    hero->transform()->SetPosition({10, 0, 0});
    for (float speed : {0.0f, -3.0f}) {
        SCOPED_TRACE(speed);
        Ai().speed = speed;
        Frames(60);
        const glm::vec3 p = At(), v = Agent().Velocity();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(p[i]));
            EXPECT_TRUE(std::isfinite(v[i]));
        }
        EXPECT_LT(glm::length(p), 0.05f);
        // A negative speed must reach the agent as exactly 0, not as -3.
        EXPECT_EQ(Agent().Speed(), 0.0f);
        EXPECT_FALSE(Walking());
    }
}

TEST_F(CompanionAITest, TheDestinationIsSetAgainOnlyAfterTheHeroMovedMoreThanATenthOfAMetre) {
    Ai().distance = 20.0f;
    Ai().speed = 0.0f;  // it stays put, so only the hero's moves count
    hero->transform()->SetPosition({10, 0, 0});
    Frames(1);
    const glm::vec3 first = Agent().Destination();
    EXPECT_NEAR(first.x, 10.0f, 0.05f);
    hero->transform()->SetPosition({10.08f, 0, 0});
    Frames(1);
    EXPECT_EQ(Agent().Destination(), first) << "8 cm is not worth a new path";
    // The move is measured from where the hero was when the destination was last set: 10.15 - 10 =
    // 0.15, over the limit. Compared with the previous frame's 10.08 it would be only 0.07, and a
    // slow hero would never trigger an update.
    hero->transform()->SetPosition({10.15f, 0, 0});
    Frames(1);
    EXPECT_NEAR(Agent().Destination().x, 10.15f, 0.05f);
}

TEST_F(CompanionAITest, WithoutAHeroOrAnAgentItIsOneErrorAndStandsStill) {
    // No hub to give the hero: only this copy's start is affected.
    world->DestroyImmediate(GameManager::Instance()->gameObject());
    // Five frames and one message: the error is not repeated each frame.
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "CompanionAI: no player from the GameManager"), 1);

    engine::GameObject* bare = world->CreateGameObject("Bare");
    bare->AddComponent<CompanionAI>()->distance = 10.0f;
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "CompanionAI: no NavMeshAgent on its object"), 1);
    EXPECT_LT(glm::length(At()), 0.05f);
}
