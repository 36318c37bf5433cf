/*
 * Checks the launch velocity that carries a projectile to a target in a given time, first as plain
 * arithmetic and then by flying real bodies through the physics steps. A projectile is held
 * kinematic until ThrowProjectile releases it, and a throw with a bad flight time leaves it held.
 * The flight tests step 0.02 s frames for the whole flight time and then measure the distance to
 * the target.
 */
#include "support/GameFixture.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/blocks/Projectile.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

class ProjectileTest : public testing_support::GameTest {
protected:
    Projectile* MakeProjectile(const glm::vec3& at) {
        GameObject* g = world->CreateGameObject("Shot");
        g->transform()->SetPosition(at);
        g->AddComponent<engine::Rigidbody>();
        g->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        return g->AddComponent<Projectile>();
    }
};

TEST_F(ProjectileTest, VelocityToTargetCancelsTheFallOverTheFlight) {
    // The expected velocities below are worked out for this gravity, so it is set here and not
    // left to the project's default.
    engine::Physics::SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    struct Case {
        glm::vec3 origin, target;
        float time;
        glm::vec3 expected;
    };
    // Each expected velocity is the offset divided by the time, plus half of gravity times the
    // time upward. In the last case x is 6 / 2 = 3 and y is -2 / 2 + 9.81 * 2 / 2 = 8.81.
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 2}, 1.0f, {4, 4.905f, 2}}, {{1, 2, 3}, {1, 2, 3}, 1.0f, {0, 4.905f, 0}},
        {{1, 2, 3}, {1, 2, 3}, 2.0f, {0, 9.81f, 0}},  {{0, 0, 0}, {0, 3, 0}, 1.0f, {0, 7.905f, 0}},
        {{0, 0, 0}, {6, -2, 0}, 2.0f, {3, 8.81f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = Projectile::VelocityToTarget(c.origin, c.target, c.time);
        EXPECT_NEAR(glm::distance(v, c.expected), 0.0f, 1e-4f) << v.x << " " << v.y << " " << v.z;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ProjectileTest, FlightTimeOfZeroOrLessIsRefusedWithAnError) {
    for (const float t : {0.0f, -1.0f}) {
        log.Clear();
        // A refused time gives a zero vector, so a caller gets no infinite or backward velocity
        // from the division.
        EXPECT_EQ(Projectile::VelocityToTarget({0, 0, 0}, {4, 0, 2}, t), glm::vec3(0.0f));
        EXPECT_EQ(log.Count(LogLevel::Error, "must be above 0"), 1);
    }
    Projectile* p = MakeProjectile({0, 5, 0});
    p->targetReachTime = 0.0f;
    log.Clear();
    p->ThrowProjectile({4, 5, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "targetReachTime"), 1);
    EXPECT_TRUE(p->RB()->IsKinematic()) << "a refused throw leaves it held";
}

TEST_F(ProjectileTest, ThrownProjectileLandsOnItsTargetAfterTheGivenTime) {
    struct Case {
        glm::vec3 from, target;
        float time;
    };
    const Case cases[] = {
        {{0, 1, 0}, {6, 1, 3}, 1.0f},
        {{2, 4, -1}, {-3, 0.5f, 5}, 1.5f},
        {{0, 0, 0}, {0, 0, 0}, 1.0f},  // straight up and back down
    };
    for (const Case& c : cases) {
        Projectile* p = MakeProjectile(c.from);
        p->targetReachTime = c.time;
        Frames(5, 0.02);
        EXPECT_TRUE(p->RB()->IsKinematic()) << "held until thrown";
        EXPECT_NEAR(glm::distance(p->transform()->Position(), c.from), 0.0f, 1e-5f);
        p->ThrowProjectile(c.target);
        EXPECT_FALSE(p->RB()->IsKinematic());
        // The frame count is the flight time over the step, so 1.5 s is 75 frames. Rounding
        // matters because the float quotient can fall just below a whole number.
        Frames(int(std::lround(c.time / 0.02f)), 0.02);
        EXPECT_LT(glm::distance(p->transform()->Position(), c.target), 0.03f);
        // Each shot is removed before the next case, so no two of them can collide.
        engine::Object::Destroy(p->gameObject());
        Frames(1, 0.02);
    }
}

TEST_F(ProjectileTest, EnablingAgainAfterAThrowHoldsItOnceMore) {
    Projectile* p = MakeProjectile({0, 5, 0});
    p->ThrowProjectile({3, 5, 0});
    Frames(10, 0.02);
    p->SetEnabled(false);
    p->SetEnabled(true);
    // The body is in mid-flight here, and enabling has to make it kinematic at once, before
    // another physics step moves it.
    EXPECT_TRUE(p->RB()->IsKinematic());
    const glm::vec3 held = p->transform()->Position();
    Frames(10, 0.02);
    EXPECT_NEAR(glm::distance(p->transform()->Position(), held), 0.0f, 1e-5f);
}

TEST_F(ProjectileTest, HeldInAHandThatMovedItFliesFromWhereTheHandLetsItGo) {
    GameObject* hand = world->CreateGameObject("Hand");
    hand->transform()->SetPosition({0, 2, 0});
    Projectile* p = MakeProjectile({0, 2, 0});
    p->transform()->SetParent(hand->transform(), true);
    // These steps let the physics body settle at the hand's first position, so that the move below
    // leaves it behind the transform.
    Frames(3, 0.02);
    // The hand swings between two physics steps and lets go on the same frame.
    hand->transform()->SetPosition({1, 2, 0});
    p->transform()->SetParent(nullptr, true);
    p->ThrowProjectile({4, 2, 3});
    // The default targetReachTime is used, and 50 steps make 1 s. A body that started from its old
    // place at x = 0 with the velocity computed from x = 1 would land one unit short, far outside
    // the tolerance.
    Frames(50, 0.02);
    EXPECT_LT(glm::distance(p->transform()->Position(), glm::vec3(4, 2, 3)), 0.03f);
}

}  // namespace
