/*
 * Checks the ball joint through its effect on simulated bodies: a car riding on an overlapping
 * ball, and a bob swinging from a fixed post. Both tests build bodies with the fixture's helpers,
 * set the joint's fields, run steps of 0.02 s and then measure distances between transforms. The
 * joint's own IsJoined and the simulation's joint count show whether the constraint exists at that
 * moment.
 */
#include "support/WorldFixture.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace jointtest {

using namespace engine;

class CollisionNames : public Component {
    ENGINE_COMPONENT(CollisionNames, Component)

public:
    std::vector<std::string> names;
    void OnCollisionEnter(const Collision& c) override { names.push_back(c.collider()->gameObject()->Name()); }
};

class BallJointTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterPhysicsClasses();
    }
    // One frame per 0.02 s, so 50 steps make a second.
    void Steps(int n) { Frames(n, 0.02); }

    // Makes either a ball of radius 0.5 or a box 1 wide, 0.4 high and 2 long, with collider and
    // body on the same object.
    Rigidbody* Body(const char* name, const glm::vec3& at, bool sphere) {
        GameObject* g = world->CreateGameObject(name);
        g->transform()->SetPosition(at);
        auto* rb = g->AddComponent<Rigidbody>();
        if (sphere)
            g->AddComponent<SphereCollider>()->radius = 0.5f;
        else
            g->AddComponent<BoxCollider>()->size = glm::vec3(1.0f, 0.4f, 2.0f);
        return rb;
    }
    void Ground() {
        GameObject* g = world->CreateGameObject("Ground");
        // Half the box's height below zero, which puts its top surface at y = 0.
        g->transform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        g->AddComponent<BoxCollider>()->size = glm::vec3(100.0f, 1.0f, 100.0f);
    }
    PhysicsWorld& Sim() { return PhysicsSystem::Of(*world).Simulation(); }
};

// A car body built round its rolling ball: the two overlap, yet neither
// pushes the other away, and the body rides on the ball's centre.
TEST_F(BallJointTest, AJoinedPairOverlapsWithoutCollidingAndKeepsItsCommonPoint) {
    Ground();
    Rigidbody* ball = Body("Ball", {0, 0.5f, 0}, true);
    // The box spans y 0.4 to 0.8 and the ball 0 to 1, so without the joint they would be pushed
    // apart.
    Rigidbody* car = Body("Car", {0, 0.6f, 0}, false);  // its box reaches into the ball
    auto* heard = car->gameObject()->AddComponent<CollisionNames>();
    auto* joint = car->gameObject()->AddComponent<BallJoint>();
    joint->connectedBody = ball;
    // 0.6 - 0.1 = 0.5, the height of the ball's centre.
    joint->anchor = {0, -0.1f, 0};  // the ball's centre, in the car's space
    Steps(1);
    EXPECT_TRUE(joint->IsJoined());
    ball->SetVelocity({3, 0, 0});
    Steps(60);
    // Goes through the car's transform, so the check still holds if the car has tilted or turned.
    const glm::vec3 common = car->transform()->TransformPoint(joint->anchor);
    EXPECT_LT(glm::distance(common, ball->transform()->Position()), 0.02f) << "the common point holds";
    EXPECT_GT(ball->transform()->Position().x, 1.0f) << "the ball rolled on and took the car along";
    for (const std::string& n : heard->names) EXPECT_NE(n, "Ball") << "the pair never collides";
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f) << "the ball still rests on the ground";
}

// A ball hung from a kinematic post swings on a fixed radius; the joint
// lets go when switched off or when either body goes, and holds again
// where the bodies then stand when switched back on.
TEST_F(BallJointTest, TheJointComesAndGoesWithItsSwitchAndItsBodies) {
    Rigidbody* post = Body("Post", {0, 5, 0}, true);
    post->isKinematic = true;
    Rigidbody* bob = Body("Bob", {2, 5, 0}, true);
    auto* joint = bob->gameObject()->AddComponent<BallJoint>();
    joint->connectedBody = post;
    // The pair may collide here, but the centres are 2 apart and the radii add up to 1, so they do
    // not touch.
    joint->enableCollision = true;
    // Puts the common point on the post's centre, two metres to the bob's left.
    joint->anchor = {-2, 0, 0};
    Steps(25);
    EXPECT_NEAR(glm::distance(bob->transform()->Position(), post->transform()->Position()), 2.0f, 0.05f);
    EXPECT_LT(bob->transform()->Position().y, 4.5f) << "it swings down";

    joint->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(joint->IsJoined());
    EXPECT_EQ(Sim().JointCount(), 0);
    Steps(40);
    EXPECT_GT(glm::distance(bob->transform()->Position(), post->transform()->Position()), 3.0f) << "it fell free";

    bob->SetVelocity({0, 0, 0});
    const float apart = glm::distance(bob->transform()->Position(), post->transform()->Position());
    // The bob has moved and turned since, so the anchor is worked out again to fall on the post's
    // centre. The new radius is then the present distance, not the old 2 m.
    joint->anchor = bob->transform()->InverseTransformPoint(post->transform()->Position());
    joint->SetEnabled(true);
    Steps(20);
    EXPECT_TRUE(joint->IsJoined());
    EXPECT_NEAR(glm::distance(bob->transform()->Position(), post->transform()->Position()), apart, 0.05f);

    Object::Destroy(post->gameObject());
    Steps(2);
    EXPECT_FALSE(joint->IsJoined());
    EXPECT_EQ(Sim().JointCount(), 0);
    const float y = bob->transform()->Position().y;
    // Ten steps are 0.2 s; a fall from rest covers about 0.2 m in that time, twice what is asked
    // for.
    Steps(10);
    EXPECT_LT(bob->transform()->Position().y, y - 0.1f) << "with its post gone the bob falls";
}

}  // namespace jointtest
