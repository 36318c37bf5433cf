/*
 * Checks the scalar, vector and quaternion helpers against hand-worked values and against
 * properties such as never passing a target or turning back into the same rotation. Most tests
 * build a table of cases and run one loop over it, so a new case is usually one more row.
 * Rotations are compared by the angle between them and most vectors axis by axis, through the two
 * helpers at the top; exact equality is kept for results that must land precisely on a value. The
 * tests share no state, and the smoothing tests carry position and velocity from step to step in
 * local variables.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Orientations are equal when the smallest turn between them is negligible
// (q and -q are the same orientation).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float toleranceDegrees = 0.01f) {
    // A NaN angle fails as well, since it is not less than the tolerance.
    EXPECT_LT(Quat::Angle(a, b), toleranceDegrees) << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z
                                                   << ") b=(" << b.w << "," << b.x << "," << b.y << "," << b.z << ")";
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Mathf, ScalarHelpers) {
    // The calls run while the table is built. Worked rows: InverseLerp(20, 10, 12.5) is -7.5 / -10
    // = 0.75; Repeat(-0.5, 3) wraps up to 2.5 instead of keeping the sign; PingPong(3.5, 2) climbs
    // to 2 and comes back 1.5 to 0.5; 725 degrees less two turns is 5. LerpAngle goes from 350
    // half of the 20 degrees onward and gives 360, not wrapped to 0. Equal ends give InverseLerp 0
    // rather than a division by zero.
    struct Case { const char* name; float got, want; } cases[] = {
        {"Clamp below", Mathf::Clamp(-2.0f, -1.0f, 3.0f), -1.0f},
        {"Clamp above", Mathf::Clamp(5.0f, -1.0f, 3.0f), 3.0f},
        {"Clamp01", Mathf::Clamp01(1.5f), 1.0f},
        {"Lerp clamps t", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"LerpUnclamped", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp", Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
        {"InverseLerp reversed", Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
        {"InverseLerp equal ends", Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"Repeat", Mathf::Repeat(7.5f, 3.0f), 1.5f},
        {"Repeat negative", Mathf::Repeat(-0.5f, 3.0f), 2.5f},
        {"PingPong rising", Mathf::PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong falling", Mathf::PingPong(3.5f, 2.0f), 0.5f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0.0f, 725.0f), 5.0f},
        {"LerpAngle short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"Sign zero", Mathf::Sign(0.0f), 1.0f},
        {"Sign negative", Mathf::Sign(-0.1f), -1.0f},
        {"Deg2Rad", 180.0f * Mathf::Deg2Rad, 3.14159265f},
        {"RoundToInt half to even", static_cast<float>(Mathf::RoundToInt(2.5f)), 2.0f},
        {"FloorToInt negative", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.name;
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the size of the numbers: a gap of 0.5 passes at a million, while
    // 0.000001 is too much next to zero.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(Mathf, MoveTowardsStepsAndNeverOvershoots) {
    // Going from 9 to 10 with a step of 3 has to land on 10 itself, which is why the comparison is
    // exact.
    struct Case { float from, to, step, want; } cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, -10.0f, 3.0f, -3.0f}, {9.0f, 10.0f, 3.0f, 10.0f}, {10.0f, 10.0f, 3.0f, 10.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::MoveTowards(c.from, c.to, c.step), c.want);

    // The target is 5 away, so steps of 2 leave 3, then 1, and the third lands on it. One step
    // goes 2 along the direction (0.6, 0.8), giving (1.2, 1.6).
    glm::vec3 p(0.0f), target(3.0f, 4.0f, 0.0f);
    for (int i = 0; i < 3; ++i) p = Vec3::MoveTowards(p, target, 2.0f);
    EXPECT_EQ(p, target);
    ExpectNear(Vec3::MoveTowards(glm::vec3(0.0f), target, 2.0f), glm::vec3(1.2f, 1.6f, 0.0f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    struct Case { float from, to, smoothTime, dt, maxSpeed; } cases[] = {
        {0.0f, 10.0f, 0.3f, 1.0f / 60.0f, Mathf::Infinity},
        {5.0f, -5.0f, 1.0f, 0.02f, Mathf::Infinity},
        {0.0f, 100.0f, 0.1f, 0.5f, Mathf::Infinity},  // a long frame must not overshoot either
        {0.0f, 100.0f, 0.5f, 0.02f, 20.0f},
    };
    for (const auto& c : cases) {
        // The same v goes into every step of a case, so speed builds up and dies down over the
        // run; each case starts at rest.
        float x = c.from, v = 0.0f;
        // Multiplying by dir lets one comparison serve rising and falling runs. From 5 to -5 dir
        // is -1, and a next of -4 gives (-4 + 5) * -1 = -1, still short of the target.
        float dir = Mathf::Sign(c.to - c.from);
        for (int i = 0; i < 2000; ++i) {
            float next = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.dt, c.maxSpeed);
            ASSERT_LE((next - c.to) * dir, 0.0f) << "overshot at step " << i;
            ASSERT_GE((next - x) * dir, 0.0f) << "moved away at step " << i;
            // The factor leaves room for rounding. In the last case a step may cover 20 * 0.02 =
            // 0.4, so 2000 steps are ample for a distance of 100; with an infinite speed the bound
            // excludes no finite step.
            ASSERT_LE(std::fabs(next - x), c.maxSpeed * c.dt * 1.0001f);
            x = next;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
    float v = 0.0f;
    // With no time passed the value must come back exactly, and a NaN from dividing by dt would
    // fail here too.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 2.0f, v, 0.3f, 0.0f), 1.0f);  // paused frame

    // The target is 13 away and a step covers at most 10 / 60, so at least 78 of the 600 steps are
    // needed.
    glm::vec3 p(0.0f), vel(0.0f), target(3.0f, -4.0f, 12.0f);
    for (int i = 0; i < 600; ++i) {
        glm::vec3 next = Vec3::SmoothDamp(p, target, vel, 0.25f, 1.0f / 60.0f, 10.0f);
        // The limit applies to the length of the whole step, not to each axis.
        ASSERT_LE(Vec3::Distance(next, p), 10.0f / 60.0f * 1.0001f);
        ASSERT_LE(Vec3::Distance(next, target), Vec3::Distance(p, target));
        p = next;
    }
    ExpectNear(p, target, 1e-3f);
}

TEST(Mathf, VectorHelpers) {
    glm::vec3 a(3.0f, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(Vec3::Magnitude(a), 5.0f);
    EXPECT_FLOAT_EQ(Vec3::SqrMagnitude(a), 25.0f);
    EXPECT_FLOAT_EQ(Vec3::Distance(a, Vec3::Zero), 5.0f);
    ExpectNear(Vec3::Normalized(a), glm::vec3(0.6f, 0.8f, 0.0f));
    // A vector this short counts as having no direction and gives zero instead of a unit vector
    // made from rounding noise.
    EXPECT_EQ(Vec3::Normalized(glm::vec3(1e-7f, 0.0f, 0.0f)), Vec3::Zero);
    ExpectNear(Vec3::ClampMagnitude(a, 2.5f), glm::vec3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(Vec3::ClampMagnitude(a, 6.0f), a);
    // Fixes the handedness: swapping the two arguments would give Left.
    ExpectNear(Vec3::Cross(Vec3::Up, Vec3::Forward), Vec3::Right);
    ExpectNear(Vec3::Project(a, glm::vec3(0.0f, 2.0f, 0.0f)), glm::vec3(0.0f, 4.0f, 0.0f));
    ExpectNear(Vec3::ProjectOnPlane(a, Vec3::Up), glm::vec3(3.0f, 0.0f, 0.0f));
    // A zero axis must give zero, not the NaN of a division by its squared length.
    EXPECT_EQ(Vec3::Project(a, Vec3::Zero), Vec3::Zero);
    ExpectNear(Vec3::Reflect(glm::vec3(1.0f, -1.0f, 0.0f), Vec3::Up), glm::vec3(1.0f, 1.0f, 0.0f));
    ExpectNear(Vec3::Scale(a, glm::vec3(2.0f, -1.0f, 5.0f)), glm::vec3(6.0f, -4.0f, 0.0f));
    ExpectNear(Vec3::Lerp(Vec3::Zero, a, 2.0f), a);

    // The sideways 0.0001 is that angle in radians, 0.0057296 degrees. Taking the arc cosine of a
    // single precision dot product would lose it, because the dot product rounds to 1. A half turn
    // is signed positive, and a zero vector makes an angle of 0 with anything.
    struct AngleCase { glm::vec3 from, to; float unsignedDeg, signedAboutUp; } angles[] = {
        {Vec3::Forward, Vec3::Right, 90.0f, 90.0f},
        {Vec3::Forward, Vec3::Left, 90.0f, -90.0f},
        {Vec3::Forward, Vec3::Back, 180.0f, 180.0f},
        {Vec3::Forward, glm::vec3(1e-4f, 0.0f, 1.0f), 0.0057296f, 0.0057296f},  // nearly parallel stays accurate
        {Vec3::Forward, Vec3::Zero, 0.0f, 0.0f},
    };
    for (const auto& c : angles) {
        EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.unsignedDeg, 1e-4f);
        EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, Vec3::Up), c.signedAboutUp, 1e-4f);
    }
}

TEST(Mathf, EulerRotatesZThenXThenY) {
    // Yaw turns forward to the right, pitch tilts it down, roll tips up towards left.
    ExpectNear(Quat::Rotate(Quat::Euler(0, 90, 0), Vec3::Forward), Vec3::Right);
    ExpectNear(Quat::Rotate(Quat::Euler(90, 0, 0), Vec3::Forward), Vec3::Down);
    ExpectNear(Quat::Rotate(Quat::Euler(0, 0, 90), Vec3::Up), Vec3::Left);
    // Order matters: with roll then pitch then yaw, +X ends up as computed step by step.
    glm::vec3 v = Vec3::Right;
    // Euler takes its angles as x, y, z but applies them as z, x, y, all about the fixed axes. The
    // three turns here are therefore 30, 40 and 50, while the call below reads (40, 50, 30).
    v = Quat::Rotate(Quat::AngleAxis(30, Vec3::Forward), v);
    v = Quat::Rotate(Quat::AngleAxis(40, Vec3::Right), v);
    v = Quat::Rotate(Quat::AngleAxis(50, Vec3::Up), v);
    ExpectNear(Quat::Rotate(Quat::Euler(40, 50, 30), Vec3::Right), v);
    ExpectSameRotation(Quat::Euler(glm::vec3(40, 50, 30)), Quat::Euler(40, 50, 30));
}

TEST(Mathf, EulerAnglesRoundTrips) {
    // At a pitch of 90 or -90 yaw and roll turn about the same line, so many triples mean one
    // orientation. A pitch past 90 is ambiguous too: (135, 10, 300) is the same rotation as (45,
    // 190, 120).
    std::vector<glm::vec3> cases = {
        {0, 0, 0},    {10, 20, 30},   {-30, 200, -45}, {89.9f, 45, 10}, {90, 30, 0},  {-90, 30, 0},
        {90, 30, 25}, {-90, 30, 25},  {45, 359.9f, 0}, {0, 0, 180},     {0, 180, 0},  {359, 1, 358},
        {270, 0, 0},  {135, 10, 300}, {0.001f, 0, 0},
    };
    for (const glm::vec3& deg : cases) {
        glm::quat q = Quat::Euler(deg);
        glm::vec3 back = Quat::EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            // The range is half open: a full turn has to read as 0, not 360.
            EXPECT_LT(back[axis], 360.0f);
        }
        SCOPED_TRACE(::testing::Message() << "euler " << deg.x << "," << deg.y << "," << deg.z << " -> " << back.x
                                          << "," << back.y << "," << back.z);
        // Compares the rotations rather than the angles, since a different triple for the same
        // orientation is a correct answer.
        ExpectSameRotation(Quat::Euler(back), q);
    }
    // Away from the poles the angles themselves come back (wrapped into [0, 360)).
    ExpectNear(Quat::EulerAngles(Quat::Euler(10, 20, 30)), glm::vec3(10, 20, 30), 1e-3f);
    // Each negative angle comes back one turn higher: -30 as 330, -160 as 200, -45 as 315.
    ExpectNear(Quat::EulerAngles(Quat::Euler(-30, -160, -45)), glm::vec3(330, 200, 315), 1e-3f);
}

TEST(Mathf, LookRotationPointsForwardAndKeepsUpRight) {
    // Neither vector has to be of unit length, and forward need not be at right angles to up, as
    // (1, 2, -3) shows.
    struct Case { glm::vec3 forward, up; } cases[] = {
        {Vec3::Forward, Vec3::Up}, {Vec3::Right, Vec3::Up}, {glm::vec3(1, 2, -3), Vec3::Up},
        {Vec3::Back, Vec3::Up},    {Vec3::Forward, glm::vec3(1, 1, 0)},
        {Vec3::Up, Vec3::Up},  // forward along up: still points forward
    };
    for (const auto& c : cases) {
        glm::quat q = Quat::LookRotation(c.forward, c.up);
        glm::vec3 f = Vec3::Normalized(c.forward);
        ExpectNear(Quat::Rotate(q, Vec3::Forward), f);
        glm::vec3 up = Quat::Rotate(q, Vec3::Up);
        EXPECT_NEAR(Vec3::Dot(up, f), 0.0f, 1e-5f);
        // The wanted up is the hint with its part along forward taken out. When the hint lies
        // along forward nothing is left, so only the right angle between up and forward is
        // checked.
        glm::vec3 wantUp = Vec3::Normalized(Vec3::ProjectOnPlane(c.up, f));
        if (wantUp != Vec3::Zero) ExpectNear(up, wantUp);
    }
    // No direction to look in means no turn.
    ExpectSameRotation(Quat::LookRotation(Vec3::Zero), Quat::Identity());
    ExpectSameRotation(Quat::LookRotation(Vec3::Right), Quat::Euler(0, 90, 0));
}

TEST(Mathf, QuaternionHelpers) {
    glm::quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 100, 0);
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(a, -a), 0.0f, 1e-3f);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 55, 0));
    // t is held to 1, so 2 ends at b and does not run past it.
    ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quat::Lerp(a, -b, 1.0f), b);
    // The shorter way: from 10 to 350 degrees is 20 degrees back, not 340 forward.
    ExpectSameRotation(Quat::Slerp(a, Quat::Euler(0, 350, 0), 0.5f), Quat::Euler(0, 0, 0));
    // 30 of the 90 degrees are covered, 10 + 30 = 40; a limit larger than the gap stops at b.
    ExpectSameRotation(Quat::RotateTowards(a, b, 30.0f), Quat::Euler(0, 40, 0));
    ExpectSameRotation(Quat::RotateTowards(a, b, 500.0f), b);
    ExpectSameRotation(Quat::Inverse(a) * a, Quat::Identity());
    // The axis is brought to unit length first, and one without a length gives no turn.
    ExpectSameRotation(Quat::AngleAxis(90, glm::vec3(0, 5, 0)), Quat::Euler(0, 90, 0));
    ExpectSameRotation(Quat::AngleAxis(90, Vec3::Zero), Quat::Identity());

    // Opposite directions have no single turning axis, so any axis at right angles will do; the
    // checks ask only where from lands and how far it turned.
    struct FromTo { glm::vec3 from, to; } pairs[] = {
        {Vec3::Forward, Vec3::Right}, {glm::vec3(1, 2, 3), glm::vec3(-3, 0.5f, 2)},
        {Vec3::Up, Vec3::Up},         {Vec3::Up, Vec3::Down}, {Vec3::Right, Vec3::Left},
    };
    for (const auto& p : pairs) {
        glm::quat q = Quat::FromToRotation(p.from, p.to);
        ExpectNear(Quat::Rotate(q, Vec3::Normalized(p.from)), Vec3::Normalized(p.to));
        // The turn must be no larger than the angle between the vectors, which rules out an added
        // twist about the target.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(p.from, p.to), 1e-2f);
    }
}

}  // namespace
}  // namespace engine
