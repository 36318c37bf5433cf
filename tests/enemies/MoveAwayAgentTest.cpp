/*
 * Checks a zone that frightens enemies standing in it and gives their agents a destination further
 * out. The zone joins a ColliderDetector, which reports tagged bodies that stay or leave, to a
 * MoveAwayAgent that listens to it. Tests place patrollers in or around the zone, step the physics
 * so that the detector can report, then read the state, the observer's canCaught flag and the
 * agent's destination.
 */
#include "EnemyFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/blocks/ColliderDetector.h"
#include "game/enemies/MoveAwayAgent.h"

namespace enemytest {
namespace {

using engine::LogLevel;

// A repelling zone 4 m wide and 10 m deep (along z) at the origin.
class MoveAwayAgentTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        zone = Volume("Zone", {0, 0, 0}, {4, 2, 10});
        // Switched off while the detector's tags and the link to it are set, so that the agent has
        // a detector to subscribe to when it is enabled.
        zone->SetActive(false);
        detector = zone->AddComponent<ColliderDetector>();
        detector->tagsToDetect = {"Enemy"};
        repel = zone->AddComponent<MoveAwayAgent>();
        repel->colliderDetector = detector;
        zone->SetActive(true);
    }
    // A patroller whose route is far from the zone, so only the zone moves it.
    WaypointPatrol* Guard(const char* name, const glm::vec3& at) {
        WaypointPatrol* p = Patroller(name, at, {{15, 0, 15}});
        p->detectionTag = "Nobody";
        p->Agent()->speed = 0.0f;  // stays where it stands while the test reads it
        return p;
    }
    GameObject* zone = nullptr;
    ColliderDetector* detector = nullptr;
    MoveAwayAgent* repel = nullptr;
};

// The push is the unit direction from the zone's centre times its depth of 10, added to the
// enemy's position: x = 1 gives 1 + 10 = 11, and z = -3 gives -3 - 10 = -13. At the centre the
// direction has no length, and the enemy must keep its own position.
TEST_F(MoveAwayAgentTest, EnemiesInsideAreFearedAndSentTheZonesFullDepthAwayAlongTheirOwnDirection) {
    WaypointPatrol* near = Guard("Near", {1, 0, 0});
    WaypointPatrol* deep = Guard("Deep", {0, 0, -3});
    WaypointPatrol* centre = Guard("Centre", {0, 0, 0});
    Steps(2);
    for (WaypointPatrol* p : {near, deep, centre}) {
        EXPECT_EQ(p->EnemyState(), EnemyState::Feared) << p->gameObject()->Name();
        EXPECT_FALSE(ObserverOf(p->gameObject())->canCaught);
    }
    ExpectHeadsFor(*near, {11, 0, 0}, "near: 10 m out along +x");
    ExpectHeadsFor(*deep, {0, 0, -13}, "deep: 10 m out along -z");
    ExpectHeadsFor(*centre, {0, 0, 0}, "at the centre: no direction, its own position");
}

TEST_F(MoveAwayAgentTest, RotatingTheZoneChangesThePushDistance) {
    // A quarter turn about y swaps the box's 4 m and 10 m sides, so the same guard at x = 1 is
    // sent to 1 + 4 = 5.
    zone->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    WaypointPatrol* p = Guard("Guard", {1, 0, 0});
    Steps(2);
    ExpectHeadsFor(*p, {5, 0, 0}, "the box is now 4 m deep along z");
}

// The crate has the right tag but no mover, so the tag alone must not be enough.
TEST_F(MoveAwayAgentTest, ObjectsWithoutAMoverAndSwitchedOffMoversOrAgentsAreLeftAlone) {
    Body("Crate", "Enemy", {0, 0, 2});
    WaypointPatrol* resting = Guard("Resting", {1, 0, 1});
    resting->SetEnabled(false);
    WaypointPatrol* lame = Guard("Lame", {-1, 0, 1});
    Steps(1);
    lame->Agent()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(resting->EnemyState(), EnemyState::Patrol);
    EXPECT_EQ(lame->EnemyState(), EnemyState::Patrol);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Ending on 1 shows that each disable undoes its enable; a leftover subscription would make it 2.
TEST_F(MoveAwayAgentTest, DisablingAndEnablingAgainKeepsOneSubscription) {
    repel->SetEnabled(false);
    EXPECT_EQ(detector->onStayTrigger.ListenerCount(), 0u);
    repel->SetEnabled(true);
    repel->SetEnabled(false);
    repel->SetEnabled(true);
    EXPECT_EQ(detector->onStayTrigger.ListenerCount(), 1u);
    EXPECT_EQ(detector->onExitTrigger.ListenerCount(), 1u);
}

TEST_F(MoveAwayAgentTest, AFearedEnemyThatLeavesPatrolsAgainAndCanCatch) {
    WaypointPatrol* p = Guard("Guard", {1, 0, 0});
    Steps(2);
    ASSERT_EQ(p->EnemyState(), EnemyState::Feared);
    // The zone reaches only to x = 2, so this places the guard well outside and the following
    // steps can report the exit.
    p->transform()->SetPosition({8, 0, 0});
    Steps(3);
    EXPECT_EQ(p->EnemyState(), EnemyState::Patrol);
    EXPECT_TRUE(ObserverOf(p->gameObject())->canCaught);
}

}  // namespace
}  // namespace enemytest
