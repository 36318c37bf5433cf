/*
 * Checks the navigation agent as a component on a game object: colliders marked with an area
 * become a mesh, and stepping the world moves the object over it. The mesh comes either from
 * blocks followed by a Rebuild by hand, or from loading a small scene written by the test. Agent
 * and transform follow each other in both directions, so some tests move or turn the transform and
 * then read the agent.
 */
#include "support/WorldFixture.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavClasses.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsClasses.h"

namespace navtest {

using namespace engine;

class NavMeshAgentTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The scenes written below name their components by type, such as "BoxCollider" and
        // "NavMeshAgent", so both sets of classes are registered before a test loads one.
        RegisterPhysicsClasses();
        RegisterNavClasses();
    }

    // Places a box by its centre and full size, so a floor at y = -0.5 with height 1 has its top
    // at y = 0. It only adds the sources; the mesh does not know the block until Rebuild runs.
    GameObject* Block(const char* name, const glm::vec3& center, const glm::vec3& size, int area) {
        GameObject* g = world->CreateGameObject(name);
        g->transform()->SetPosition(center);
        g->AddComponent<BoxCollider>()->size = size;
        g->AddComponent<NavMeshWalkable>()->area = area;
        return g;
    }
};

TEST_F(NavMeshAgentTest, AgentWalksAroundAnObstacleToItsDestination) {
    Block("Floor", {0, -0.5f, 0}, {20, 1, 20}, kNavAreaWalkable);
    Block("Wall", {0, 1, -2}, {1, 2, 12}, kNavAreaNotWalkable);  // spans z from -8 to 4
    // Has to come after both blocks and before the walker, which is expected to be on the mesh as
    // soon as its component is added.
    ASSERT_TRUE(NavMeshSystem::Of(*world).Rebuild());

    GameObject* walker = world->CreateGameObject("Walker");
    walker->transform()->SetPosition({-5, 0, -2});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({5, 0, -2}));

    float first = -1.0f;
    // 500 steps of 1/50 s give the walker 10 s for the way round.
    for (int frame = 0; frame < 500; ++frame) {
        world->Step(1.0 / 50.0);
        const glm::vec3 p = walker->transform()->Position();
        // The wall's half width is 0.5 and it ends at z = 4 and z = -8; the bounds here add 0.3 m
        // on each side. The agent's centre has to stay outside them on every frame, not just at
        // the corners of its path.
        ASSERT_FALSE(std::abs(p.x) < 0.8f && p.z < 4.3f && p.z > -8.3f) << "inside the wall at frame " << frame;
        // Read after the first step, when the path has been worked out.
        if (frame == 0) first = agent->RemainingDistance();
    }
    // The straight line is 10 m and cuts the wall. Round either end it is at least 2 * sqrt(5^2 +
    // 6^2), about 15.6 m, so more than 15 shows that the distance is measured along the path.
    EXPECT_GT(first, 15.0f);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_LT(agent->RemainingDistance(), agent->stoppingDistance);
    // The agent may halt up to its stopping distance of 0.5 m short of the goal; 0.6 leaves a
    // little slack on top.
    EXPECT_NEAR(glm::distance(walker->transform()->Position(), glm::vec3(5, 0, -2)), 0.0f, 0.6f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformPutsTheAgentThere) {
    Block("Floor", {0, -0.5f, 0}, {20, 1, 20}, kNavAreaWalkable);
    ASSERT_TRUE(NavMeshSystem::Of(*world).Rebuild());
    GameObject* walker = world->CreateGameObject("Walker");
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->baseOffset = 1.0f;
    world->Step(0.02);
    EXPECT_NEAR(walker->transform()->Position().y, 1.0f, 0.05f) << "stands its base offset above the mesh";
    walker->transform()->SetPosition({3, 1, 3});
    world->Step(0.02);
    // The transform was put at y = 1, one base offset above the floor. The agent's own position
    // leaves the offset out, so it reads y = 0.
    EXPECT_NEAR(glm::distance(agent->NextPosition(), glm::vec3(3, 0, 3)), 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, DestinationOnAnInactiveAgentIsRefusedWithAnError) {
    GameObject* walker = world->CreateGameObject("Walker");
    auto* agent = walker->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));  // no mesh yet
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"SetDestination\" can only be called on an active agent"));
}

TEST_F(NavMeshAgentTest, LoadingASceneBuildsItsMeshFromTheWalkableColliders) {
    WriteContent({{"build.json", R"({"scenes": ["Yard"]})"}, {"scenes/Yard.json", R"({"objects": [
                      {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
                       "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}},
                                      {"type": "NavMeshWalkable", "fields": {"area": 0}}]}]})"}});
    OpenContent();
    world->Scenes().LoadNow("Yard", LoadSceneMode::Single);
    NavMeshHit hit;
    // The floor's top is at y = 0, so the point 2 m above it lies within the reach of 3 m.
    ASSERT_TRUE(NavMesh::SamplePosition({1, 2, 1}, hit, 3.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    // The floor ends at x = 5, some 25 m from this point. A miss is told by the return value and
    // also leaves an infinite position in the hit.
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, hit, 3.0f, NavMesh::AllAreas));
    EXPECT_TRUE(std::isinf(hit.position.x));
}

// Every scene field of the agent and the surface lands in the member of its
// name, and the surface's reach the mesh build as they are.
TEST_F(NavMeshAgentTest, SceneFieldsLandInTheAgentAndTheBuild) {
    WriteContent({{"build.json", R"({"scenes": ["Yard"]})"}, {"scenes/Yard.json", R"({"objects": [
                      {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
                       "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}},
                                      {"type": "NavMeshWalkable", "fields": {"area": 0}},
                                      {"type": "NavMeshSurface", "fields": {"agentRadius": 0.25, "agentHeight": 1.5,
                                       "maxSlope": 30, "stepHeight": 0.3, "cellSize": 0.25, "cellHeight": 0.0625,
                                       "minRegionArea": 1, "tileSize": 64}}]},
                      {"id": "walker", "name": "Walker", "components": [{"type": "NavMeshAgent", "fields": {
                       "speed": 2, "angularSpeed": 90, "acceleration": 4, "stoppingDistance": 0.5,
                       "autoBraking": false, "radius": 0.3, "height": 1.25, "baseOffset": 0.75, "areaMask": 5,
                       "obstacleAvoidanceType": "HighQualityObstacleAvoidance", "updatePosition": false,
                       "updateRotation": false}}]}]})"}});
    OpenContent();
    world->Scenes().LoadNow("Yard", LoadSceneMode::Single);
    const NavMeshAgent* a = world->FindByName("Walker")->GetComponent<NavMeshAgent>();
    // The surface's values are read back from the settings the mesh was built with, not from the
    // component, so a field lost on the way to the build fails here too.
    const NavMeshBuildSettings& s = NavMeshSystem::Of(*world).Navigation().BuildSettings();
    const struct {
        const char* field;
        // Flags, masks and enums are turned into double so that one table can hold them all. The
        // mask 5 is areas 0 and 2, and the named avoidance type has to arrive as 4.
        double got, want;
    } cases[] = {
        {"speed", a->speed, 2},
        {"angularSpeed", a->angularSpeed, 90},
        {"acceleration", a->acceleration, 4},
        {"stoppingDistance", a->stoppingDistance, 0.5},
        {"autoBraking", double(a->autoBraking), 0},
        {"radius", a->radius, 0.3},
        {"height", a->height, 1.25},
        {"baseOffset", a->baseOffset, 0.75},
        {"areaMask", double(a->areaMask), 5},
        {"obstacleAvoidanceType", double(int(a->obstacleAvoidanceType)), 4},
        {"updatePosition", double(a->updatePosition), 0},
        {"updateRotation", double(a->updateRotation), 0},
        {"agentRadius", s.agentRadius, 0.25},
        {"agentHeight", s.agentHeight, 1.5},
        {"maxSlope", s.maxSlope, 30},
        {"stepHeight", s.stepHeight, 0.3},
        {"cellSize", s.cellSize, 0.25},
        {"cellHeight", s.cellHeight, 0.0625},
        {"minRegionArea", s.minRegionArea, 1},
        {"tileSize", double(s.tileSize), 64},
    };
    // A float such as 0.3f differs from the double 0.3 by about 1e-8, well inside the tolerance.
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.field;
}

TEST_F(NavMeshAgentTest, TurningTheTransformByHandTurnsTheAgent) {
    Block("Floor", {0, -0.5f, 0}, {20, 1, 20}, kNavAreaWalkable);
    ASSERT_TRUE(NavMeshSystem::Of(*world).Rebuild());
    GameObject* walker = world->CreateGameObject("Walker");
    auto* agent = walker->AddComponent<NavMeshAgent>();
    world->Step(0.02);
    // Standing, it keeps the way it was turned.
    walker->transform()->SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    Frames(3, 0.02);
    EXPECT_NEAR(glm::angle(walker->transform()->Rotation()), 1.0f, 1e-4f);
    // Walking off along +x (a quarter turn from +z), it turns on from there.
    agent->angularSpeed = 10.0f;
    // Facing +x is a yaw of about 1.57, so from 1.0 the agent still has some 0.57 rad to turn,
    // more than it can do in the frames below.
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Frames(10, 0.02);
    const glm::vec3 forward = walker->transform()->Rotation() * glm::vec3(0, 0, 1);
    // atan2(x, z) gives the yaw from +z towards +x. Ten frames of 0.02 s at 10 degrees a second
    // turn it 2 degrees, about 0.035 rad, to 1.035. The tolerance of 0.02 is less than that turn,
    // so an agent that did not turn fails, as does one that started again from yaw 0.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 1.0f + glm::radians(10.0f) * 0.2f, 0.02f);
}

}  // namespace navtest
