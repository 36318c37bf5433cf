/*
 * Drives patrolling and roaming enemies through routes, chases, fear and missing parts, and reads
 * back their state, destination and log lines. Enemies come from the fixture's builders, with a
 * radar child and a catch child, and time advances in steps of 0.02 s. Radar events are raised by
 * hand on the ColliderEvents, so a chase begins and ends at a known moment, while catches come
 * from bodies moved through the catch volume. Tests that raise a radar event run a step first, so
 * the enemy is already under way when it arrives. Changes to a route, agent or radar that must
 * count from the start are made before that first step.
 */
#include "EnemyFixture.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/render/DebugBuild.h"
#include "engine/render/TextMesh.h"
#include "game/enemies/SetUpRadarForEnemy.h"

namespace enemytest {
namespace {

using engine::LogLevel;

class EnemyMoversTest : public EnemyTest {};

TEST_F(EnemyMoversTest, APatrollerWalksItsRouteCyclicallyStartingAtTheFirstWaypoint) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    // Read before any step has run, so the list begins with the starting index 0.
    std::vector<int> visits{p->CurrentWaypointIndex()};
    Steps(1);
    ExpectHeadsFor(*p, {4, 0, 0}, "first");
    // The cap turns a stuck patroller into a failed comparison instead of an endless loop. Six
    // entries take five arrivals, roughly 22 m at 5 m/s, so 600 steps (12 s) leave ample room.
    for (int i = 0; i < 600 && visits.size() < 6; ++i) {
        Steps(1);
        if (p->CurrentWaypointIndex() != visits.back()) visits.push_back(p->CurrentWaypointIndex());
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(EnemyMoversTest, AfterAChaseThePatrollerHeadsForTheWaypointAfterTheOneItWasHeadingFor) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{6, 0, 0}, {6, 0, 6}, {0, 0, 6}, {-6, 0, 0}});
    GameObject* hero = Body("Hero", "Player", {-3, 0, -3});
    Steps(1);
    // Set by hand, as if the patroller were already on its way to the third waypoint when the
    // chase begins.
    p->m_CurrentWaypointIndex = 2;
    RadarOf(p->gameObject())->onEnterTrigger.Invoke(ColliderOf(hero));
    EXPECT_EQ(p->EnemyState(), EnemyState::Chase);
    ExpectHeadsFor(*p, {-3, 0, -3}, "chasing");
    hero->transform()->SetPosition({10, 0, 10});  // the chase does not follow between radar events
    RadarOf(p->gameObject())->onExitTrigger.Invoke(ColliderOf(hero));
    EXPECT_EQ(p->EnemyState(), EnemyState::Patrol);
    ExpectHeadsFor(*p, {-3, 0, -3}, "walks on to where the target was");
    // Losing the target leaves the destination alone. Arriving at the target's old place counts as
    // arriving at waypoint 2, so the index moves on to 3 and waypoint 2 itself is never visited.
    for (int i = 0; i < 300 && p->CurrentWaypointIndex() == 2; ++i) Steps(1);
    EXPECT_EQ(p->CurrentWaypointIndex(), 3);
    ExpectHeadsFor(*p, {-6, 0, 0}, "waypoint 3");
}

TEST_F(EnemyMoversTest, TheRadarListsTargetsOnceInDetectionOrderAndChasesTheEarliest) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{6, 0, 0}});
    GameObject* a = Body("A", "Player", {2, 0, 0});
    GameObject* b = Body("B", "Player", {0, 0, 2});
    GameObject* stranger = Body("Stranger", "Untagged", {1, 0, 1});
    Steps(1);
    ColliderEvents* radar = RadarOf(p->gameObject());
    struct Step {
        const char* what;
        bool enter;
        GameObject* who;
        std::vector<GameObject*> listed;
        EnemyState state;
        glm::vec3 headsFor;
    };
    // The rows build on each other. A second entry of a adds no duplicate, and the untagged
    // stranger changes nothing either way. When a leaves, b becomes the earliest and is chased;
    // when b leaves too, the list is empty and the destination stays at b's place.
    const Step steps[] = {
        {"a enters", true, a, {a}, EnemyState::Chase, {2, 0, 0}},
        {"b enters", true, b, {a, b}, EnemyState::Chase, {2, 0, 0}},
        {"a again", true, a, {a, b}, EnemyState::Chase, {2, 0, 0}},
        {"stranger enters", true, stranger, {a, b}, EnemyState::Chase, {2, 0, 0}},
        {"stranger leaves", false, stranger, {a, b}, EnemyState::Chase, {2, 0, 0}},
        {"a leaves", false, a, {b}, EnemyState::Chase, {0, 0, 2}},
        {"b leaves", false, b, {}, EnemyState::Patrol, {0, 0, 2}},
    };
    // No step runs between rows, so list, state and destination must all be up to date when Invoke
    // returns.
    for (const Step& s : steps) {
        if (s.enter)
            radar->onEnterTrigger.Invoke(ColliderOf(s.who));
        else
            radar->onExitTrigger.Invoke(ColliderOf(s.who));
        std::vector<GameObject*> listed;
        for (const auto& t : p->targets) listed.push_back(t->gameObject());
        EXPECT_EQ(listed, s.listed) << s.what;
        EXPECT_EQ(p->EnemyState(), s.state) << s.what;
        ExpectHeadsFor(*p, s.headsFor, s.what);
    }
}

TEST_F(EnemyMoversTest, ATargetDestroyedOrSwitchedOffWhileChasedIsDroppedAndTheEnemyPatrolsAgain) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{6, 0, 0}});
    GameObject* a = Body("A", "Player", {2, 0, 0});
    GameObject* b = Body("B", "Player", {0, 0, 2});
    Steps(1);
    ColliderEvents* radar = RadarOf(p->gameObject());
    radar->onEnterTrigger.Invoke(ColliderOf(a));
    radar->onEnterTrigger.Invoke(ColliderOf(b));
    // No exit event is raised for a. The enemy has to notice by itself that its target is gone and
    // turn to the next in the list.
    world->Destroy(a);
    Steps(2);
    EXPECT_EQ(p->targets.size(), 1u);
    EXPECT_EQ(p->EnemyState(), EnemyState::Chase);
    ExpectHeadsFor(*p, {0, 0, 2}, "the one left");
    // Unlike a, this object still exists and is merely inactive, yet it must be dropped as well.
    b->SetActive(false);
    Steps(2);
    EXPECT_TRUE(p->targets.empty());
    EXPECT_EQ(p->EnemyState(), EnemyState::Patrol);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnemyMoversTest, ARouteWithoutWaypointsIsOneErrorAndTheRadarStillWorks) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {});
    GameObject* hero = Body("Hero", "Player", {2, 0, 2});
    Steps(30);
    // Thirty steps with an empty route give one message, not one per step.
    EXPECT_EQ(log.Count(LogLevel::Error, "no waypoints"), 1);
    RadarOf(p->gameObject())->onEnterTrigger.Invoke(ColliderOf(hero));
    RadarOf(p->gameObject())->onExitTrigger.Invoke(ColliderOf(hero));
    // Patrolling goes on for 200 more steps with nowhere to go, which must neither fail nor repeat
    // the message.
    Steps(200);
    EXPECT_EQ(p->EnemyState(), EnemyState::Patrol);
    // The chase may catch the hero; this scene has no screens for the failed one.
    EXPECT_EQ(log.Count(LogLevel::Error) - log.Count(LogLevel::Error, "no screen registry"), 1);
}

TEST_F(EnemyMoversTest, NoneWaypointsAreSkipped) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{4, 0, 0}, {0, 0, 0}, {4, 0, 4}});
    // The destroy comes before the insert because the insert shifts the indices. The route ends up
    // as empty, (4,0,0), destroyed, (4,0,4), which leaves 1 and 3 as the usable stops.
    world->Destroy(p->waypoints[1]->gameObject());
    p->waypoints.insert(p->waypoints.begin(), engine::Ref<engine::Transform>());
    // Starts empty, unlike a list seeded with the current index, because index 0 holds no
    // waypoint; recording begins after the first step has chosen one.
    std::vector<int> visits;
    for (int i = 0; i < 600 && visits.size() < 4; ++i) {
        Steps(1);
        if (visits.empty() || p->CurrentWaypointIndex() != visits.back()) visits.push_back(p->CurrentWaypointIndex());
    }
    EXPECT_EQ(visits, (std::vector<int>{1, 3, 1, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnemyMoversTest, AStoppingDistanceOfZeroWarnsAtStart) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{4, 0, 0}});
    // Changed before the first step, since the warning is given at start.
    p->Agent()->stoppingDistance = 0.0f;
    Steps(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "stopping distance is 0"), 1);
}

TEST_F(EnemyMoversTest, AnAgentOffTheMeshIsSkippedWithOneLine) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{4, 0, 0}});
    // A disabled agent stands in for one that is off the mesh. Twenty steps must give a single
    // warning.
    p->Agent()->SetEnabled(false);
    Steps(20);
    EXPECT_EQ(log.Count(LogLevel::Warning, "off the mesh"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnemyMoversTest, ReleaseReturnsToPatrolOnceThePathIsNoLongerPending) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{8, 0, 0}});
    Steps(1);
    p->SetFeared();
    p->Release();  // nothing pending: at once
    EXPECT_EQ(p->EnemyState(), EnemyState::Patrol);
    p->SetFeared();
    // With a path still pending, Release cannot finish at once: the state stays Feared until the
    // next step has taken up the request.
    p->Agent()->SetDestination({-8, 0, 0});  // pending until the crowd takes it, with far to go
    p->Release();
    EXPECT_EQ(p->EnemyState(), EnemyState::Feared);
    Steps(1);
    EXPECT_EQ(p->EnemyState(), EnemyState::Patrol);
    // Going back to patrol does not send the enemy to its waypoint at x = 8 straight away; it
    // first finishes the way it was fleeing.
    ExpectHeadsFor(*p, {-8, 0, 0}, "the flight's destination stays");
}

TEST_F(EnemyMoversTest, AFearedEnemyCannotCatchAndAfterItsReturnCatchesOnlyOnANewEntry) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{0, 0, 0}});
    p->Agent()->SetEnabled(false);  // it stands where it is
    p->detectionTag = "Nobody";     // only the catch volume takes part
    Steps(1);
    p->SetFeared();
    // The hero starts 10 m off, well outside the catch box that reaches 0.5 m from the enemy, so
    // that moving it to the origin later is a real entry.
    GameObject* hero = Body("Hero", "Player", {10, 0, 0});
    Steps(1);
    hero->transform()->SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Catches(), 0);
    // Release lets the enemy catch again, but a body that is already inside makes no new entry, so
    // nothing is reported.
    p->Release();
    Steps(2);
    EXPECT_EQ(Catches(), 0) << "already inside when catching came back";
    // Moving out and back in, with steps between so that each move is noticed, makes the fresh
    // entry that counts.
    hero->transform()->SetPosition({10, 0, 0});
    Steps(2);
    hero->transform()->SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Catches(), 1);
}

TEST_F(EnemyMoversTest, TheObserverCatchesOnlyItsTag) {
    WaypointPatrol* p = Patroller("Guard", {0, 0, 0}, {{0, 0, 0}});
    p->Agent()->SetEnabled(false);
    Body("Cat", "Untagged", {0, 0, 0});
    Steps(3);
    EXPECT_EQ(Catches(), 0);
    // The body appears inside the volume and still counts as entering. The cat at the same spot
    // added nothing, so the total is exactly 1.
    Body("Hero", "Player", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(Catches(), 1);
}

TEST_F(EnemyMoversTest, DebugBuildsLabelTheStateAboveTheEnemyAndReleaseBuildsDoNot) {
    for (bool debug : {false, true}) {
        // Set before the enemy is built, so the flag holds for its whole life.
        engine::DebugBuild::Set(debug);
        WaypointPatrol* p = Patroller(debug ? "Shown" : "Hidden", {0, 0, 0}, {{4, 0, 0}});
        // Two state changes in a row: the label must show the later one, and the child count below
        // shows that the second change reused the label.
        p->SetFeared();
        p->SetEnemyState(EnemyState::Chase);
        engine::Transform* label = p->transform()->Find("text");
        // An ASSERT, because the lines below use the label and would otherwise go through a null
        // pointer.
        ASSERT_EQ(label != nullptr, debug);
        if (!debug) continue;
        auto* text = label->gameObject()->GetComponent<engine::TextMesh>();
        EXPECT_EQ(text->Text(), "Chase");
        EXPECT_FLOAT_EQ(text->CharacterSize(), 0.08f);
        EXPECT_EQ(text->FontSize(), 65);
        EXPECT_NEAR(glm::distance(label->LocalPosition(), glm::vec3(0, 2, 0)), 0.0f, 1e-5f);
        EXPECT_EQ(p->transform()->ChildCount(), 3);  // radar, catch volume and one label
    }
}

TEST_F(EnemyMoversTest, ARoamerPicksItsPointsInsideTheSharedRadarItWasHanded) {
    auto* setup = world->CreateGameObject("Setup")->AddComponent<SetUpRadarForEnemy>();
    // Centred on (10, 0, 10) and 4 m wide, this covers 8 to 12 on x and z. The roamer's own radar
    // reaches only 3 m from the origin, so a point in that range can come only from the shared
    // one.
    setup->colliderEvents = Volume("Shared", {10, 0, 10}, {4, 2, 4})->AddComponent<ColliderEvents>();
    RandomNavMeshAgent* r = Roamer("Ghost", {0, 0, 0});
    setup->Listener_SetupRadar(r->gameObject());
    setup->Listener_SetupRadar(world->CreateGameObject("Rock"));  // no roamer: left alone
    EXPECT_EQ(r->radar.Get(), setup->colliderEvents.Get());
    // The points are random, so several are drawn; one might land inside by luck.
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        const glm::vec3 d = r->Agent()->Destination();
        EXPECT_GE(d.x, 8.0f - 0.01f);
        EXPECT_LE(d.x, 12.0f + 0.01f);
        EXPECT_GE(d.z, 8.0f - 0.01f);
        EXPECT_LE(d.z, 12.0f + 0.01f);
        r->transform()->SetPosition(d);  // arrive, so the next frame draws anew
        Steps(1);
    }
}

TEST_F(EnemyMoversTest, AFailedSampleIsNeverSentAndIsDrawnAFewTimesAFrameAtMost) {
    // A fixed seed lets the sequence be replayed below to count how many values were used.
    engine::Random::InitState(11);
    RandomNavMeshAgent* r = Roamer("Ghost", {0, 0, 0});
    r->radar = Volume("Sky", {0, 100, 0}, {2, 2, 2})->AddComponent<ColliderEvents>();  // far above any mesh
    Steps(2);
    EXPECT_FALSE(r->Agent()->HasPath());
    // Start and the first frame's patrol step, then the second frame's: three draws of three floats each.
    const float next = engine::Random::Value();
    // Seeding again and discarding the expected number of values must lead to the same next value.
    // One draw more or less, or any other use of the generator during the steps, would shift the
    // sequence and fail the check.
    engine::Random::InitState(11);
    for (int i = 0; i < 3 * 3 * RandomNavMeshAgent::kDrawsPerFrame; ++i) engine::Random::Value();
    EXPECT_EQ(next, engine::Random::Value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnemyMoversTest, ASharedRadarStopsCallingRoamersThatAreSwitchedOffOrGone) {
    ColliderEvents* shared = Volume("Shared", {0, 0, 0}, {8, 2, 8})->AddComponent<ColliderEvents>();
    RandomNavMeshAgent* on = Roamer("On", {1, 0, 0});
    RandomNavMeshAgent* off = Roamer("Off", {-1, 0, 0});
    RandomNavMeshAgent* gone = Roamer("Gone", {0, 0, 1});
    for (auto* r : {on, off, gone}) r->SetRadar(shared);
    Steps(1);
    // Off stays in the world with its component disabled, while Gone is destroyed. The step after
    // lets the destroy take effect before the event is raised.
    off->SetEnabled(false);
    world->Destroy(gone->gameObject());
    Steps(1);
    GameObject* hero = Body("Hero", "Player", {3, 0, 3});
    shared->onEnterTrigger.Invoke(ColliderOf(hero));
    EXPECT_EQ(on->EnemyState(), EnemyState::Chase);
    EXPECT_EQ(off->EnemyState(), EnemyState::Patrol);
    EXPECT_TRUE(off->targets.empty());
    // Three roamers were connected and two listeners remain, though only On reacted. Being listed
    // is therefore not enough to be acted on.
    EXPECT_EQ(shared->onEnterTrigger.ListenerCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnemyMoversTest, ARoamerWithAnotherEnemyJustAheadDrawsANewPointAndOneBehindChangesNothing) {
    RandomNavMeshAgent* r = Roamer("Ghost", {0, 0, 0}, 30.0f);
    Steps(5);  // under way
    const glm::vec3 heading = glm::normalize(r->Agent()->DesiredVelocity());
    // Normalizing a zero velocity gives NaN, for which this comparison is false, so the test stops
    // here if the roamer is not moving yet.
    ASSERT_TRUE(glm::length(heading) > 0.5f);
    const glm::vec3 before = r->Agent()->Destination();
    const glm::vec3 here = r->transform()->Position();
    // An empty route and a disabled agent keep this enemy where it is put, 1.5 m against the
    // direction of travel.
    WaypointPatrol* behind = Patroller("Behind", here - heading * 1.5f, {});
    behind->Agent()->SetEnabled(false);
    Steps(1);
    ExpectHeadsFor(*r, before, "an enemy behind is no obstruction");
    // The position is read again because the roamer has moved on since the last step.
    WaypointPatrol* ahead = Patroller("Ahead", r->transform()->Position() + heading * 1.5f, {});
    ahead->Agent()->SetEnabled(false);
    Steps(1);
    // The new point is random, so the test asks only that it differs clearly from the old one.
    EXPECT_GT(glm::distance(r->Agent()->Destination(), before), 0.1f);
    // The flag is already down again after the step that drew the new point.
    EXPECT_FALSE(r->isBlocked);
}

TEST_F(EnemyMoversTest, ARoamerThatOnlyRoamsDetectsNothing) {
    RandomNavMeshAgent* r = Roamer("Ghost", {0, 0, 0});
    // Switched off before the first step, so the roamer never runs with following enabled.
    r->canFollowTarget = false;
    GameObject* hero = Body("Hero", "Player", {1, 0, 1});
    Steps(1);
    RadarOf(r->gameObject())->onEnterTrigger.Invoke(ColliderOf(hero));
    EXPECT_EQ(r->EnemyState(), EnemyState::Patrol);
    // The target is not even listed, so turning the flag on later would find no leftover from this
    // entry.
    EXPECT_TRUE(r->targets.empty());
}

}  // namespace
}  // namespace enemytest
