/*
 * Exercises a physics world end to end: small scenes are built from body and collider
 * descriptions, advanced by a fixed step, and the resulting poses, velocities, contact news and
 * query hits are compared with values worked out by hand. The helpers at the top make grounds,
 * balls and trigger boxes, and one of them turns the contact news of a chosen pair into counts per
 * phase. The tests build their own worlds and share nothing but these helpers and the step length.
 * Contact news is read after a step and before the next one, while rays, sweeps, overlaps and
 * bounds are asked of freshly built worlds that have not been stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Seconds per step, so 50 steps make one second. Many expected numbers rest on it, such as 5 m/s
// moving 0.1 m a step, so changing it means working those out again.
constexpr float kStep = 0.02f;

// Rounds instead of truncating, because a float quotient can land just below the whole number and
// would lose a step. StepFor(world, 0.2f) runs 10 steps.
void StepFor(PhysicsWorld& world, float seconds) {
    const int steps = int(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) world.Step(kStep);
}

// Ground with its top face at y = 0, in the three forms a scene can give it.
enum class GroundKind { Box, Mesh, HeightField };

// No body is named in the description, so the ground is static in all three forms. Tests that
// compare resting heights count on the top staying at y = 0: the box is 0.5 thick on each side of
// its centre, hence its centre at -0.5.
PhysicsCollider* AddGround(PhysicsWorld& world, GroundKind kind, int layer = 0) {
    ColliderDesc d;
    d.layer = layer;
    switch (kind) {
        case GroundKind::Box:
            d.shape = PhysicsShape::Box(glm::vec3(50.0f, 0.5f, 50.0f));
            d.position = glm::vec3(0.0f, -0.5f, 0.0f);
            break;
        case GroundKind::Mesh: {
            auto mesh = std::make_shared<TriangleMeshData>();
            mesh->vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
            // The winding sets which way the faces look. For 0, 2, 1 the edges are (100, 0, 100)
            // and (100, 0, 0), and their cross product points along +y. Swapping two indices of a
            // triangle would turn it to face down.
            mesh->indices = {0, 2, 1, 0, 3, 2};  // faces up
            d.shape = PhysicsShape::TriangleMesh(mesh);
            break;
        }
        case GroundKind::HeightField: {
            auto field = std::make_shared<HeightFieldData>();
            field->columns = 11;
            field->rows = 11;
            field->cellSize = glm::vec2(10.0f, 10.0f);
            // One height for each of the 11 x 11 samples. Eleven samples 10 m apart span 100 m,
            // and the shift by -50 on x and z below centres that span on the origin, as the field
            // extends from its corner and not from its middle.
            field->heights.assign(121, 0.0f);
            d.shape = PhysicsShape::HeightField(field);
            d.position = glm::vec3(-50.0f, 0.0f, -50.0f);
            break;
        }
    }
    return world.AddCollider(d);
}

// Both pointers are borrowed from the world that made them, so a Ball must not be used after that
// world is gone or after its body or collider has been removed.
struct Ball {
    PhysicsBody* body;
    PhysicsCollider* collider;
};

// A static 2 m trigger box at the origin.
PhysicsCollider* AddUnitTrigger(PhysicsWorld& world) {
    ColliderDesc t;
    // Box takes half extents, so 1.0 puts the faces at -1 and +1 on each axis.
    t.shape = PhysicsShape::Box(glm::vec3(1.0f));
    t.isTrigger = true;
    return world.AddCollider(t);
}

// The body has to be added first, because the collider is tied to it by id. The collider gets no
// position of its own, so the sphere's centre is the body's position, and a ball at rest on the
// ground has y equal to its radius.
Ball AddBall(PhysicsWorld& world, const glm::vec3& at, float radius = 0.5f, int layer = 0, bool kinematic = false) {
    BodyDesc b;
    b.position = at;
    b.isKinematic = kinematic;
    PhysicsBody& body = world.AddBody(b);
    ColliderDesc c;
    c.body = body.Id();
    c.shape = PhysicsShape::Sphere(radius);
    c.layer = layer;
    return {&body, world.AddCollider(c)};
}

class GroundTest : public ::testing::TestWithParam<GroundKind> {};

// The centre falls from 2 m to 0.5 m, which takes about 0.55 s, and the rest of the 3 s is for
// settling. The point x = 3, z = -4 lies off the mesh's diagonal (x = z) and off the height
// field's cell borders, so the ball lands within a face and should not be pushed sideways.
TEST_P(GroundTest, DroppedBallComesToRestOnTheGround) {
    PhysicsWorld world;
    AddGround(world, GetParam());
    Ball ball = AddBall(world, glm::vec3(3.0f, 2.0f, -4.0f));
    StepFor(world, 3.0f);
    EXPECT_NEAR(ball.body->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(ball.body->Position().x, 3.0f, 1e-3f);
    EXPECT_LT(glm::length(ball.body->LinearVelocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(AllGrounds, GroundTest,
                         ::testing::Values(GroundKind::Box, GroundKind::Mesh, GroundKind::HeightField),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores and needs a different
                             // name for each parameter.
                             switch (info.param) {
                                 case GroundKind::Box:
                                     return std::string("Box");
                                 case GroundKind::Mesh:
                                     return std::string("Mesh");
                                 case GroundKind::HeightField:
                                     return std::string("HeightField");
                             }
                             return std::string("Unknown");
                         });

// The two balls differ in layer and place only, so the second shows that the ground works for
// pairs that were not ignored. In 1 s of free fall the first drops about 4.9 m, from y = 1 to
// about -3.9, well under the -2 limit.
TEST(PhysicsWorldTest, LayersThatDoNotCollideLetTheBallFallThrough) {
    PhysicsWorld world;
    AddGround(world, GroundKind::Box, 8);
    world.Layers().IgnoreLayerCollision(8, 9);
    Ball through = AddBall(world, glm::vec3(0.0f, 1.0f, 0.0f), 0.5f, 9);
    Ball stopped = AddBall(world, glm::vec3(5.0f, 1.0f, 0.0f), 0.5f, 10);
    StepFor(world, 1.0f);
    EXPECT_LT(through.body->Position().y, -2.0f);
    EXPECT_NEAR(stopped.body->Position().y, 0.5f, 0.01f);
}

// Counts of the news one pair got, step by step.
struct PairLog {
    // stay counts events and stepsWithStay counts steps that had at least one, so the two are
    // equal only if no step reported the pair's Stay twice.
    int enter = 0, stay = 0, exit = 0;
    int stepsWithStay = 0;
};

// Steps the world and counts the news of one pair, taking either trigger news or collision news as
// the flag says. The ids may be given in either order. beforeStep gets the step's index and runs
// before the step, which is where a kinematic body must be given its next target.
PairLog Watch(PhysicsWorld& world, ColliderId x, ColliderId y, int steps, bool trigger,
              const std::function<void(int)>& beforeStep = {}) {
    PairLog log;
    for (int i = 0; i < steps; ++i) {
        // The default argument is an empty std::function, which tests as false; calling it would
        // throw.
        if (beforeStep) beforeStep(i);
        world.Step(kStep);
        int staysThisStep = 0;
        for (const PhysicsContactEvent& e : world.Contacts()) {
            // Events name the collider with the lower id as a, so the ids are sorted before
            // comparing. An event with the ids the other way round would not be counted.
            const bool ours = (e.a == std::min(x, y) && e.b == std::max(x, y));
            if (!ours || e.trigger != trigger) continue;
            if (e.phase == ContactPhase::Enter) ++log.enter;
            if (e.phase == ContactPhase::Stay) ++staysThisStep;
            if (e.phase == ContactPhase::Exit) ++log.exit;
        }
        log.stay += staysThisStep;
        if (staysThisStep > 0) ++log.stepsWithStay;
        // Does not stop the run: a repeated Stay marks the test as failed, names the step, and the
        // counting goes on.
        EXPECT_LE(staysThisStep, 1) << "step " << i;
    }
    return log;
}

// The centre goes from x = -3 to x = 3. It comes within 1.25 at about step 18 and leaves at about
// step 43, so 60 steps cover the whole passage. Of the 25 steps inside, one is the Enter, which
// leaves 24 for Stay; the tolerance of 2 allows for steps at the border.
TEST(PhysicsWorldTest, TriggerReportsEnterStayOnceAStepAndExitForABodyPassingThrough) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    PhysicsCollider* trigger = AddUnitTrigger(world);
    Ball ball = AddBall(world, glm::vec3(-3.0f, 0.0f, 0.0f), 0.25f);
    ball.body->SetLinearVelocity(glm::vec3(5.0f, 0.0f, 0.0f));  // 0.1 m a step, 6 m in 60 steps

    const PairLog log = Watch(world, trigger->Id(), ball.collider->Id(), 60, true);
    EXPECT_EQ(log.enter, 1);
    EXPECT_EQ(log.exit, 1);
    // Inside while the centre is within 1.25 m of the trigger's: 2.5 m, about 25 steps.
    EXPECT_NEAR(log.stay, 24, 2);
    EXPECT_EQ(log.stay, log.stepsWithStay);
    // A trigger does not stop what passes through it.
    EXPECT_NEAR(ball.body->LinearVelocity().x, 5.0f, 1e-4f);
}

// A pair that ends because its collider is removed or disabled gives no Exit, unlike one that
// moves apart. Code that keeps a list of what is inside a trigger cannot wait for an Exit in this
// case.
TEST(PhysicsWorldTest, RemovedOrDisabledColliderLeavesTheTriggerWithoutNews) {
    for (const bool remove : {true, false}) {
        PhysicsWorld world;
        world.SetGravity(glm::vec3(0.0f));
        PhysicsCollider* trigger = AddUnitTrigger(world);
        Ball ball = AddBall(world, glm::vec3(0.0f), 0.25f);
        // Copied while the collider still exists, since the id is needed for the removal and for
        // watching afterwards, when the pointer may no longer be used.
        const ColliderId ballId = ball.collider->Id();
        const PairLog before = Watch(world, trigger->Id(), ballId, 3, true);
        // Proves that the pair was really touching. Without it, the silence checked below could
        // just mean that the two never met.
        ASSERT_EQ(before.enter, 1);
        if (remove) {
            world.RemoveBody(ball.body->Id());
            world.RemoveCollider(ballId);
        } else {
            ball.collider->SetEnabled(false);
        }
        const PairLog after = Watch(world, trigger->Id(), ballId, 5, true);
        // The counts never go below zero, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(after.enter + after.stay + after.exit, 0) << (remove ? "removed" : "disabled");
    }
}

// The trigger spans y from -1 to 1 and the ground's top is at 0, so the shapes do overlap. The
// pair stays silent because neither collider has a body, not because of distance.
TEST(PhysicsWorldTest, StaticTriggerAndStaticColliderNeverMeet) {
    PhysicsWorld world;
    PhysicsCollider* trigger = AddUnitTrigger(world);
    PhysicsCollider* ground = AddGround(world, GroundKind::Box);
    const PairLog log = Watch(world, trigger->Id(), ground->Id(), 5, true);
    EXPECT_EQ(log.enter, 0);
}

TEST(PhysicsWorldTest, KinematicTriggerOnAMovingBodyMeetsAStaticTrigger) {
    // The enemy radar case: a kinematic body's trigger sweeping over a static trigger.
    PhysicsWorld world;
    ColliderDesc zone;
    zone.shape = PhysicsShape::Box(glm::vec3(1.0f));
    zone.isTrigger = true;
    PhysicsCollider* staticTrigger = world.AddCollider(zone);
    BodyDesc b;
    b.isKinematic = true;
    b.position = glm::vec3(-4.0f, 0.0f, 0.0f);
    PhysicsBody& body = world.AddBody(b);
    ColliderDesc radar;
    radar.body = body.Id();
    radar.shape = PhysicsShape::Sphere(1.0f);
    radar.isTrigger = true;
    radar.position = glm::vec3(0.0f, 0.0f, 0.0f);
    PhysicsCollider* radarCollider = world.AddCollider(radar);
    // The radar's radius of 1 and the zone's half width of 1 make them touch while the centres are
    // less than 2 m apart. Going from x = -4 to 4 in 80 steps of 0.1 m, that is about 40 steps, so
    // the limit of 10 is loose. The target is set anew before each step, from the position reached
    // by the last one.
    const PairLog log = Watch(world, staticTrigger->Id(), radarCollider->Id(), 80, true,
                              [&](int) { body.MovePosition(body.Position() + glm::vec3(0.1f, 0.0f, 0.0f)); });
    EXPECT_EQ(log.enter, 1);
    EXPECT_EQ(log.exit, 1);
    EXPECT_GT(log.stay, 10);
}

TEST(PhysicsWorldTest, CollisionNewsCarryPointsAndTheNormalFromBToA) {
    PhysicsWorld world;
    PhysicsCollider* ground = AddGround(world, GroundKind::Box);
    // The sphere's underside starts 0.1 m above the ground, so it lands at about 1.4 m/s (the root
    // of 2 x 9.81 x 0.1). That gives the contact a clear approach speed for the check on
    // relativeVelocity.
    Ball ball = AddBall(world, glm::vec3(0.0f, 0.6f, 0.0f));
    bool entered = false;
    for (int i = 0; i < 50 && !entered; ++i) {
        world.Step(kStep);
        for (const PhysicsContactEvent& e : world.Contacts()) {
            if (e.trigger || e.phase != ContactPhase::Enter) continue;
            entered = true;
            ASSERT_EQ(e.a, std::min(ground->Id(), ball.collider->Id()));
            // Guards the read of point 0 below: a failed ASSERT leaves the test at once.
            ASSERT_GT(e.pointCount, 0);
            const PhysicsContactPoint& p = world.ContactPoints(e)[0];
            // a is the ground (made first): the normal points from the ball down to it.
            EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);
            EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
            EXPECT_GT(e.relativeVelocity.y, 0.5f);  // a's velocity minus the falling ball's
        }
    }
    EXPECT_TRUE(entered);
    // Goes on from the step that reported Enter, so each of the 20 steps must bring one Stay. A
    // resting contact may neither fall silent nor flicker through Exit and Enter.
    const PairLog resting = Watch(world, ground->Id(), ball.collider->Id(), 20, false);
    EXPECT_EQ(resting.stay, 20);
    EXPECT_EQ(resting.exit, 0);
}

TEST(PhysicsWorldTest, RaycastFindsTheNearestColliderAndIgnoresOneItStartsIn) {
    PhysicsWorld world;
    PhysicsCollider* ground = AddGround(world, GroundKind::Box);
    ColliderDesc box;
    box.shape = PhysicsShape::Box(glm::vec3(0.5f));
    box.position = glm::vec3(0.0f, 3.0f, 0.0f);
    box.layer = 8;
    PhysicsCollider* crate = world.AddCollider(box);
    // Copies the crate's description, so the trigger has the same size and sits right under it.
    // Down the ray at x = z = 0 the crate spans y 2.5 to 3.5, the trigger 1 to 2, and the ground
    // starts at 0.
    ColliderDesc t = box;
    t.isTrigger = true;
    t.layer = 0;
    t.position = glm::vec3(0.0f, 1.5f, 0.0f);
    PhysicsCollider* trigger = world.AddCollider(t);

    struct Case {
        const char* name;
        glm::vec3 origin;
        LayerBits mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        ColliderId expected;  // 0: no hit
        float distance;
    };
    // Distances follow from those heights: 10 - 3.5 = 6.5 to the crate, 2.5 - 2 = 0.5 to the
    // trigger, 3 - 0 = 3 to the ground. ~(1u << 8) clears just the crate's bit, so that ray
    // reaches the ground after 10. The ray from y = 2.5 starts on the crate's bottom face and
    // leaves it, which must not count as a hit. The last one ends at y = 4, half a metre short.
    const Case cases[] = {
        {"from above hits the crate top",
         {0, 10, 0},
         kAllLayers,
         QueryTriggerInteraction::Ignore,
         100,
         crate->Id(),
         6.5f},
        {"mask without the crate's layer",
         {0, 10, 0},
         ~(1u << 8),
         QueryTriggerInteraction::Ignore,
         100,
         ground->Id(),
         10.0f},
        {"triggers seen when asked",
         {0, 2.5f, 0},
         kAllLayers,
         QueryTriggerInteraction::Collide,
         100,
         trigger->Id(),
         0.5f},
        {"inside the crate: its own box is skipped",
         {0, 3, 0},
         kAllLayers,
         QueryTriggerInteraction::Ignore,
         100,
         ground->Id(),
         3.0f},
        {"too short to reach", {0, 10, 0}, kAllLayers, QueryTriggerInteraction::Ignore, 6.0f, 0, 0},
    };
    for (const Case& c : cases) {
        const auto hit = world.Raycast(c.origin, glm::vec3(0, -1, 0), c.maxDistance, c.mask, c.triggers);
        if (c.expected == 0) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->collider, c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f) << c.name;
    }
    // The list is expected nearest first, at distances 6.5, 8 and 10. The colliders were made in
    // another order (ground, crate, trigger), so returning them as created would fail.
    const auto all =
        world.RaycastAll(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 100, kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, crate->Id());
    EXPECT_EQ(all[1].collider, trigger->Id());
    EXPECT_EQ(all[2].collider, ground->Id());
}

TEST(PhysicsWorldTest, RayFromInsideABodysOwnSphereSkipsIt) {
    // The vehicle's ground ray starts at the centre of its own rolling sphere.
    PhysicsWorld world;
    PhysicsCollider* ground = AddGround(world, GroundKind::Mesh);
    Ball ball = AddBall(world, glm::vec3(0.0f, 0.5f, 0.0f));
    // The ray ends at y = -0.2, just past the ground's face at 0. Reporting the ball's own sphere
    // would hide the ground from it.
    const auto hit = world.Raycast(ball.body->Position(), glm::vec3(0, -1, 0), 0.7f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground->Id());
    EXPECT_NE(hit->collider, ball.collider->Id());
}

TEST(PhysicsWorldTest, SphereCastRespectsItsMaskAndSkipsWhatItStartsIn) {
    PhysicsWorld world;
    PhysicsCollider* ground = AddGround(world, GroundKind::Box, 9);
    ColliderDesc wall;
    wall.shape = PhysicsShape::Box(glm::vec3(0.5f, 2.0f, 2.0f));
    wall.position = glm::vec3(5.0f, 2.0f, 0.0f);
    wall.layer = 8;
    PhysicsCollider* wallCollider = world.AddCollider(wall);

    const glm::vec3 origin(0.0f, 1.0f, 0.0f);
    // The distance is how far the sphere's centre travels: it stops at x = 4.0, half a metre
    // before the face. The ground, on layer 9, is left out by the mask.
    auto hit = world.SphereCast(origin, 0.5f, glm::vec3(1, 0, 0), 20.0f, 1u << 8);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wallCollider->Id());
    EXPECT_NEAR(hit->distance, 4.0f, 0.02f);  // the sphere's edge meets the face at x = 4.5
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-2f);

    // Bit 7 belongs to no collider here, so the same sweep that just hit the wall must find
    // nothing.
    EXPECT_FALSE(world.SphereCast(origin, 0.5f, glm::vec3(1, 0, 0), 20.0f, 1u << 7).has_value());

    // Down from a sphere already sunk into the ground: the ground is not reported.
    EXPECT_FALSE(world.SphereCast(glm::vec3(0.0f, 0.2f, 0.0f), 0.5f, glm::vec3(0, -1, 0), 5.0f, 1u << 9).has_value());
    // From above it is.
    hit = world.SphereCast(glm::vec3(0.0f, 3.0f, 0.0f), 0.5f, glm::vec3(0, -1, 0), 5.0f, 1u << 9);
    // The centre stops at y = 0.5, one radius above the ground, so it has travelled 3 - 0.5 = 2.5.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground->Id());
    EXPECT_NEAR(hit->distance, 2.5f, 0.02f);
}

TEST(PhysicsWorldTest, OverlapSphereListsWhatItTouchesOnItsLayers) {
    PhysicsWorld world;
    ColliderDesc a;
    a.shape = PhysicsShape::Box(glm::vec3(0.5f));
    a.position = glm::vec3(1.2f, 0, 0);
    PhysicsCollider* near = world.AddCollider(a);
    a.position = glm::vec3(3.0f, 0, 0);
    world.AddCollider(a);  // out of reach
    a.position = glm::vec3(-1.2f, 0, 0);
    a.layer = 8;
    PhysicsCollider* other = world.AddCollider(a);

    // The near boxes have their closest faces at 0.7 from the centre, inside the radius of 1,
    // though their own centres at 1.2 are outside it; the far box begins at 2.5. Comparing vectors
    // also fixes the order, here the order in which the colliders were added.
    EXPECT_EQ(world.OverlapSphere(glm::vec3(0.0f), 1.0f), (std::vector<ColliderId>{near->Id(), other->Id()}));
    EXPECT_EQ(world.OverlapSphere(glm::vec3(0.0f), 1.0f, 1u << 8), (std::vector<ColliderId>{other->Id()}));
}

// Force and Acceleration act over the step's time, Impulse and VelocityChange at once; Force and
// Impulse are divided by the mass. For a push of 10 on 2 kg that gives 0.1, 0.2, 5 and 10 m/s.
TEST(PhysicsWorldTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step of a 2 kg body pushed with 10 along x
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodyDesc d;
        d.mass = 2.0f;
        d.useGravity = false;
        PhysicsBody& body = world.AddBody(d);
        ColliderDesc col;
        col.body = body.Id();
        col.shape = PhysicsShape::Sphere(0.5f);
        world.AddCollider(col);
        body.AddForce(glm::vec3(10.0f, 0.0f, 0.0f), c.mode);
        world.Step(kStep);
        EXPECT_NEAR(body.LinearVelocity().x, c.expected, 1e-4f) << engine::EnumName(c.mode);
        // The second step has no new push, so an unchanged speed shows that AddForce is used up by
        // one step. A lasting force has to be added again before each step.
        world.Step(kStep);
        EXPECT_NEAR(body.LinearVelocity().x, c.expected, 1e-4f) << engine::EnumName(c.mode) << " does not repeat";
    }
}

TEST(PhysicsWorldTest, TorqueIsLimitedByTheMaximumAngularSpeedAndFreezes) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    BodyDesc d;
    // Drag would pull the spin below the limit, and the check for 50 allows very little deviation.
    d.angularDrag = 0.0f;
    PhysicsBody& body = world.AddBody(d);
    ColliderDesc col;
    col.body = body.Id();
    col.shape = PhysicsShape::Box(glm::vec3(0.5f));
    world.AddCollider(col);

    body.SetAngularVelocity(glm::vec3(0.0f, 100.0f, 0.0f));
    // Read before any step: the default limit of 7 rad/s already holds when the speed is set, not
    // just after the next step.
    EXPECT_NEAR(body.AngularVelocity().y, 7.0f, 1e-4f);
    body.SetMaxAngularVelocity(50.0f);
    for (int i = 0; i < 20; ++i) {
        body.AddTorque(glm::vec3(0.0f, 1000.0f, 0.0f), ForceMode::Force);
        world.Step(kStep);
    }
    EXPECT_NEAR(body.AngularVelocity().y, 50.0f, 1e-3f);

    // Freezing an axis also drops the spin it already has, which the next line checks without
    // stepping. The pushes that follow must then lose their frozen parts, while z, which is free,
    // still gets its 3 m/s.
    body.SetConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezePositionX);
    EXPECT_NEAR(body.AngularVelocity().y, 0.0f, 1e-6f);
    body.AddTorque(glm::vec3(0.0f, 5.0f, 0.0f), ForceMode::Impulse);
    body.AddForce(glm::vec3(3.0f, 0.0f, 3.0f), ForceMode::VelocityChange);
    const glm::quat before = body.Rotation();
    world.Step(kStep);
    // The absolute value is needed because q and -q are the same rotation, so a dot product of -1
    // also means no turn.
    EXPECT_NEAR(std::abs(glm::dot(before, body.Rotation())), 1.0f, 1e-6f);
    EXPECT_NEAR(body.LinearVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body.LinearVelocity().z, 3.0f, 1e-5f);
}

// There is no ground in this world, so the constraint alone holds the body. Without it, the
// capsule would drop about 4.9 m in the second.
TEST(PhysicsWorldTest, FrozenHeightHoldsAgainstGravity) {
    PhysicsWorld world;
    BodyDesc d;
    d.position = glm::vec3(0.0f, 5.0f, 0.0f);
    d.constraints = RigidbodyConstraints::FreezePositionY;
    PhysicsBody& body = world.AddBody(d);
    ColliderDesc col;
    col.body = body.Id();
    col.shape = PhysicsShape::Capsule(0.5f, 2.0f);
    world.AddCollider(col);
    StepFor(world, 1.0f);
    EXPECT_FLOAT_EQ(body.Position().y, 5.0f);
}

TEST(PhysicsWorldTest, KinematicBodyFollowsItsMovesPushesDynamicsAndFallsOnceDynamic) {
    PhysicsWorld world;
    AddGround(world, GroundKind::Box);
    BodyDesc k;
    k.isKinematic = true;
    k.position = glm::vec3(-2.0f, 0.5f, 0.0f);
    PhysicsBody& pusher = world.AddBody(k);
    ColliderDesc col;
    col.body = pusher.Id();
    col.shape = PhysicsShape::Box(glm::vec3(0.5f));
    world.AddCollider(col);
    Ball ball = AddBall(world, glm::vec3(0.0f, 0.5f, 0.0f));

    // 50 moves of 0.05 m take the box from x = -2 to 0.5, which puts its front face at 1.0. The
    // ball, which started at 0, has to be ahead of that face.
    for (int i = 0; i < 50; ++i) {
        pusher.MovePosition(pusher.Position() + glm::vec3(0.05f, 0.0f, 0.0f));
        world.Step(kStep);
    }
    EXPECT_NEAR(pusher.Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-6f);  // no gravity on a kinematic body
    EXPECT_GT(ball.body->Position().x, 0.9f);       // pushed ahead of the box

    // Places the body at once instead of moving it through a step. GLM's quaternion constructor
    // takes w first, so this is no rotation. From y = 3 the fall of 2.5 m takes about 0.7 s, and
    // the 2 s below leave time to settle at the half height of 0.5.
    pusher.SetPose(glm::vec3(10.0f, 3.0f, 0.0f), glm::quat(1, 0, 0, 0));
    pusher.SetKinematic(false);
    StepFor(world, 2.0f);
    EXPECT_NEAR(pusher.Position().y, 0.5f, 0.02f);
}

TEST(PhysicsWorldTest, DynamicFrictionChangedWhilePlayingStopsASlide) {
    PhysicsWorld world;
    PhysicsCollider* ground = AddGround(world, GroundKind::Box);
    PhysicsMaterialData ice;
    ice.dynamicFriction = 0.0f;
    // With Minimum, a friction of 0 on one side wins whatever the box has, so the slide must keep
    // its 4 m/s.
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    ground->SetMaterial(ice);
    BodyDesc d;
    d.position = glm::vec3(0.0f, 0.5f, 0.0f);
    // Keeps the box flat, so that friction can only slow it and not tip it over.
    d.constraints = RigidbodyConstraints::FreezeRotation;
    PhysicsBody& box = world.AddBody(d);
    ColliderDesc col;
    col.body = box.Id();
    col.shape = PhysicsShape::Box(glm::vec3(0.5f));
    PhysicsCollider* boxCollider = world.AddCollider(col);
    StepFor(world, 0.2f);
    box.SetLinearVelocity(glm::vec3(4.0f, 0.0f, 0.0f));
    StepFor(world, 0.5f);
    EXPECT_NEAR(box.LinearVelocity().x, 4.0f, 0.05f);

    ice.dynamicFriction = 1.0f;
    ice.frictionCombine = PhysicMaterialCombine::Maximum;
    ground->SetMaterial(ice);
    // Changes the box's side too, but under Maximum the ground's 1.0 is larger than 0.8, and that
    // gives the deceleration of 9.81 used below.
    boxCollider->SetDynamicFriction(0.8f);
    StepFor(world, 1.0f);  // a = 9.81 m/s2 stops 4 m/s in about 0.4 s
    EXPECT_NEAR(box.LinearVelocity().x, 0.0f, 0.05f);
}

TEST(PhysicsWorldTest, FreeFlightFollowsTheExactParabola) {
    PhysicsWorld world;
    Ball ball = AddBall(world, glm::vec3(0.0f), 0.1f);
    // The upward speed is half of 9.81, so after 1 s the ball is back at its starting height, at
    // (4, 0, 2), falling at 4.905 m/s.
    const glm::vec3 v0(4.0f, 4.905f, 2.0f);
    ball.body->SetLinearVelocity(v0);
    ball.body->SetAngularDrag(0.0f);
    StepFor(world, 1.0f);
    // The tolerance of 1 mm is what tests the integration. Moving by the speed at the end of each
    // step would add half a step of gravity, 9.81 x 0.02 / 2, or about 0.098 m over this second.
    const glm::vec3 expected = v0 * 1.0f + glm::vec3(0.0f, -9.81f, 0.0f) * 0.5f;
    EXPECT_NEAR(glm::distance(ball.body->Position(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(ball.body->LinearVelocity().y, 4.905f - 9.81f, 1e-3f);
}

TEST(PhysicsWorldTest, DragShrinksVelocityEveryStep) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    Ball ball = AddBall(world, glm::vec3(0.0f));
    ball.body->SetDrag(5.0f);
    ball.body->SetLinearVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    StepFor(world, 0.2f);
    // Each step divides the speed by 1 + 5 x 0.02 = 1.1, which leaves about 3.855 m/s after 10
    // steps. The close tolerance tells this from multiplying by 0.9 (3.487) and from an
    // exponential decay (3.679).
    EXPECT_NEAR(ball.body->LinearVelocity().x, 10.0f * std::pow(1.0f / 1.1f, 10.0f), 1e-3f);
}

TEST(PhysicsWorldTest, WorldBoundsFollowRotationAndBody) {
    PhysicsWorld world;
    ColliderDesc d;
    d.shape = PhysicsShape::Box(glm::vec3(2.0f, 1.0f, 0.5f));
    d.position = glm::vec3(1.0f, 2.0f, 3.0f);
    // A quarter turn about y swaps the box's x and z extents, from 2 and 0.5 to 0.5 and 2, and
    // leaves its centre where it was.
    d.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    PhysicsCollider* box = world.AddCollider(d);
    const Aabb b = box->WorldBounds();
    EXPECT_NEAR(b.Extents().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.Extents().z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.Center().z, 3.0f, 1e-5f);

    Ball ball = AddBall(world, glm::vec3(0.0f, 10.0f, 0.0f), 0.5f);
    // No step follows, so the collider's bounds must take the body's new pose at once.
    ball.body->SetPose(glm::vec3(5.0f, 1.0f, 0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(ball.collider->WorldBounds().Center().x, 5.0f, 1e-5f);
    EXPECT_NEAR(ball.collider->WorldBounds().Extents().y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
