/*
 * Checks how a trail grows and fades as its object moves. Each frame a new point may be laid, if
 * the trail is emitting and the object is far enough from the last point, and points older than
 * the trail's time are dropped from the front. The helper moves the object first and then runs one
 * frame, so positions and ages can be counted by hand.
 */
#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

class TrailRendererTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterRenderClasses();
        trail = world->CreateGameObject("Skid")->AddComponent<TrailRenderer>();
        trail->time = 1.0f;
        trail->minVertexDistance = 0.5f;
    }
    // One frame of 0.1 s after moving the object along x.
    void MoveTo(float x) {
        trail->transform()->SetPosition({x, 0, 0});
        Frames(1, 0.1);
    }
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, PointsAreLaidWhileEmittingAtTheMinimumSpacingAndAgeOut) {
    MoveTo(0.0f);
    MoveTo(0.2f);  // too close to the first point
    MoveTo(0.6f);
    MoveTo(1.0f);  // 0.4 from the last point: skipped
    // 0.6 from the last point laid, which is at 0.6 and not at the skipped 1.0, so this one
    // counts.
    MoveTo(1.2f);
    ASSERT_EQ(trail->PositionCount(), 3);
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(0, 0, 0));
    EXPECT_EQ(trail->GetPosition(1), glm::vec3(0.6f, 0, 0));
    EXPECT_EQ(trail->GetPosition(2), glm::vec3(1.2f, 0, 0));

    trail->SetEmitting(false);
    MoveTo(3.0f);
    MoveTo(5.0f);
    EXPECT_EQ(trail->PositionCount(), 3) << "off: nothing new, what was laid stays";
    EXPECT_EQ(trail->GetPosition(2), glm::vec3(1.2f, 0, 0));
    Frames(5, 0.1);  // 1.1 s after the first point was laid, 0.9 s after the second
    EXPECT_EQ(trail->PositionCount(), 2) << "the oldest point aged out";
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(0.6f, 0, 0));
    // Another half second brings the second point to 1.4 s and the third to 1.2 s, both past the
    // limit of 1 s.
    Frames(5, 0.1);
    EXPECT_EQ(trail->PositionCount(), 0);

    trail->SetEmitting(true);
    MoveTo(6.0f);
    MoveTo(7.0f);
    EXPECT_EQ(trail->PositionCount(), 2) << "on again: a new trail from where it stands";
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(6.0f, 0, 0));
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(0.0f)) << "outside the trail: the origin";
    EXPECT_EQ(log.Count(LogLevel::Error, "outside a trail"), 1);
}

TEST_F(TrailRendererTest, PausedTimeFreezesTheTrailAndSwitchingItOffClearsIt) {
    MoveTo(0.0f);
    MoveTo(1.0f);
    world->TimeData().timeScale = 0.0;
    // Three seconds of frames, three times a point's life, but none of it passes in game time.
    Frames(30, 0.1);
    EXPECT_EQ(trail->PositionCount(), 2) << "points age in game time";
    world->TimeData().timeScale = 1.0;
    // No frame runs between off and on, so the points go through the switch itself and not through
    // ageing.
    trail->SetEnabled(false);
    trail->SetEnabled(true);
    EXPECT_EQ(trail->PositionCount(), 0);
}
