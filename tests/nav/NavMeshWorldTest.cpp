/*
 * Checks the navigation world by itself, without game objects: it is built from plain triangles,
 * asked for points and paths, and stepped by hand with Update to move its agents. Distances follow
 * from the geometry, with slack for the grid the mesh is made on and for the agent radius it keeps
 * from open edges. Later tests cover limits: points and settings at the edge of a float, and a
 * crowd that grows or is full, checked by running two equal worlds side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {
namespace {

constexpr float kFrame = 0.02f;

NavMeshBuildSource Quad(const glm::vec3& min, const glm::vec3& max, int area = kNavAreaWalkable) {
    NavMeshBuildSource s;
    // Flat at min.y; max.y is not used. The corners go round so that both triangles face up.
    s.vertices = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, min.y, max.z}, {min.x, min.y, max.z}};
    s.indices = {0, 2, 1, 0, 3, 2};
    s.area = area;
    return s;
}

NavMeshBuildSource Box(const glm::vec3& center, const glm::vec3& half, int area) {
    NavMeshBuildSource s;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side in x, y and z: corner 3 (binary 011) is at +x, +y, -z.
        s.vertices.push_back(center +
                             glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    }
    s.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    s.area = area;
    return s;
}

// A 20 m square floor with a wall across its middle, open at both ends of z:
// from one side to the other an agent has to go round the wall's end.
struct WalledFloor {
    NavMeshWorld world;
    static constexpr glm::vec3 kWallCenter{0.0f, 1.0f, -2.0f};
    static constexpr glm::vec3 kWallHalf{0.5f, 1.0f, 6.0f};  // spans z from -8 to 4

    WalledFloor() {
        const bool built =
            world.Build({Quad({-10, 0, -10}, {10, 0, 10}), Box(kWallCenter, kWallHalf, kNavAreaNotWalkable)});
        EXPECT_TRUE(built);
    }

    // Looks at x and z only, so a point above the wall counts as inside. The margin widens the
    // wall on all four sides.
    static bool InsideWall(const glm::vec3& p, float margin) {
        return std::abs(p.x - kWallCenter.x) < kWallHalf.x + margin &&
               std::abs(p.z - kWallCenter.z) < kWallHalf.z + margin;
    }
};

TEST(NavMeshWorldTest, SamplePositionFindsTheNearestPointWithinReachOrSaysItFailed) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10}), Quad({20, 0, -2}, {24, 0, 2}, 3)}));
    struct Case {
        const char* name;
        glm::vec3 query;
        float maxDistance;
        int mask;
        bool found;
        glm::vec3 expected;
    };
    // The floor ends at x = 10 and the patch with area 3 starts at x = 20. Inset by the agent
    // radius of half a metre, the patch begins at 20.5, which is 3.5 m from x = 17 and within the
    // reach of 5. The last case stands over the patch but allows only the floor's area, 11 m away.
    const Case cases[] = {
        {"on the floor", {2, 0, 3}, 1.0f, kNavAllAreas, true, {2, 0, 3}},
        {"above the floor", {2, 3, 3}, 5.0f, kNavAllAreas, true, {2, 0, 3}},
        {"too far above", {2, 3, 3}, 1.0f, kNavAllAreas, false, {}},
        {"only the patch's area", {17, 0, 0}, 5.0f, 1 << 3, true, {20.5f, 0, 0}},
        {"floor area only, patch not seen", {21, 0, 0}, 2.0f, 1 << kNavAreaWalkable, false, {}},
    };
    for (const Case& c : cases) {
        const NavMeshHit hit = world.SamplePosition(c.query, c.maxDistance, c.mask);
        EXPECT_EQ(hit.hit, c.found) << c.name;
        if (!c.found) {
            EXPECT_TRUE(std::isinf(hit.position.x)) << c.name;
            // There is no position to compare after a miss.
            continue;
        }
        // The mesh keeps an agent radius from its open edges.
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f) << c.name;
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.01f) << c.name;
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f) << c.name;
        EXPECT_LE(hit.distance, c.maxDistance) << c.name;
    }
    // The hit reports its area as a mask bit, 1 << 3 = 8, and not as the index 3.
    EXPECT_EQ(world.SamplePosition({21, 0, 0}, 2.0f, kNavAllAreas).mask, 1 << 3);
}

TEST(NavMeshWorldTest, ObstaclesCutTheMeshAndPathsGoAroundThem) {
    WalledFloor f;
    // The query is on top of the wall. The nearest mesh is about 1 m to the side (half the wall
    // plus the agent radius) and 2 m down, some 2.24 m away, so a reach of 3 finds it.
    const NavMeshHit onWall = f.world.SamplePosition({0, 2, 0}, 3.0f, kNavAllAreas);
    ASSERT_TRUE(onWall.hit);
    // The mesh should keep 0.5 m from the wall; 0.4 leaves room for the grid.
    EXPECT_FALSE(WalledFloor::InsideWall(onWall.position, 0.4f));

    NavMeshPath path;
    ASSERT_TRUE(f.world.CalculatePath({-5, 0, -2}, {5, 0, -2}, kNavAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_NEAR(glm::distance(path.Corners().front(), glm::vec3(-5, 0, -2)), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.Corners().back(), glm::vec3(5, 0, -2)), 0.0f, 0.2f);
    // Round the open end at z = 4: at least 2 * sqrt(5^2 + 6^2) metres.
    EXPECT_GT(path.Length(), 15.6f);
    for (const glm::vec3& c : path.Corners()) EXPECT_FALSE(WalledFloor::InsideWall(c, 0.4f));
}

TEST(NavMeshWorldTest, PathToAnUnreachableIslandIsPartial) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10}), Quad({20, 0, -2}, {24, 0, 2})}));
    NavMeshPath path;
    // A path that cannot arrive still counts as found. It leads to the floor's edge nearest the
    // goal, 10 m less the radius of 0.5, and only the status tells it from a complete one.
    ASSERT_TRUE(world.CalculatePath({0, 0, 0}, {22, 0, 0}, kNavAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.Corners().back().x, 9.5f, 0.3f);
}

TEST(NavMeshWorldTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    WalledFloor f;
    NavAgentParams params;
    params.stoppingDistance = 0.5f;
    const NavAgentId agent = f.world.AddAgent({-5, 0, -2}, params);
    ASSERT_TRUE(f.world.IsOnNavMesh(agent));
    ASSERT_TRUE(f.world.SetDestination(agent, {5, 0, -2}));
    // The request waits for the next Update. Until then the distance is unknown and reported as
    // infinite, so a check for arrival cannot pass too early.
    EXPECT_TRUE(f.world.PathPending(agent));
    EXPECT_TRUE(std::isinf(f.world.RemainingDistance(agent)));

    float firstRemaining = 0.0f;
    // Larger than any real distance, so the first frame cannot break the monotone check.
    float lastRemaining = 1e9f;
    bool monotone = true;
    for (int frame = 0; frame < 600; ++frame) {
        f.world.Update(kFrame);
        ASSERT_FALSE(f.world.PathPending(agent));
        const float remaining = f.world.RemainingDistance(agent);
        if (frame == 0) firstRemaining = remaining;
        // The distance may grow by up to 5 cm from one frame to the next without counting as
        // walking back.
        monotone = monotone && remaining <= lastRemaining + 0.05f;
        lastRemaining = remaining;
        const glm::vec3 p = f.world.AgentPosition(agent);
        ASSERT_FALSE(WalledFloor::InsideWall(p, 0.3f)) << "frame " << frame;
        ASSERT_LE(glm::length(f.world.AgentVelocity(agent)), params.speed + 1e-3f);
    }
    EXPECT_GT(firstRemaining, 15.0f);
    EXPECT_TRUE(monotone);
    // Arriving does not drop the path, so having one does not mean that the agent is still moving.
    EXPECT_TRUE(f.world.HasPath(agent));
    EXPECT_LT(f.world.RemainingDistance(agent), params.stoppingDistance);
    EXPECT_LT(glm::length(f.world.AgentVelocity(agent)), 0.05f);
    EXPECT_NEAR(glm::distance(f.world.AgentPosition(agent), glm::vec3(5, 0, -2)), 0.0f, 0.6f);
}

TEST(NavMeshWorldTest, DestinationOffTheMeshGoesToItsNearestMeshPoint) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10})}));
    const NavAgentId agent = world.AddAgent({0, 0, 0});
    ASSERT_TRUE(world.SetDestination(agent, {14, 0, 0}));
    // The goal is moved to the mesh when it is set: x = 14 becomes about 9.5, the edge at 10 less
    // the radius. The path to that point is whole, which is why the status further down is
    // complete and not partial.
    EXPECT_NEAR(world.Destination(agent).x, 9.5f, 0.3f);
    for (int i = 0; i < 300; ++i) world.Update(kFrame);
    EXPECT_NEAR(world.AgentPosition(agent).x, 9.5f, 0.3f);
    EXPECT_EQ(world.PathStatus(agent), NavMeshPathStatus::PathComplete);
    // Nothing within reach: refused, and the agent keeps what it had.
    EXPECT_FALSE(world.SetDestination(agent, {100, 0, 0}));
}

TEST(NavMeshWorldTest, AgentStartsUpToItsAccelerationAndTurnsAtItsAngularSpeed) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10})}));
    NavAgentParams params;
    params.acceleration = 5.0f;
    params.angularSpeed = 90.0f;
    const NavAgentId agent = world.AddAgent({0, 0, 0}, params);
    world.SetDestination(agent, {8, 0, 0});  // +x: a quarter turn from the starting +z
    world.Update(kFrame);
    // One frame at 5 m/s^2 gives 5 * 0.02 = 0.1 m/s.
    EXPECT_NEAR(glm::length(world.AgentVelocity(agent)), 5.0f * kFrame, 1e-3f);
    // With the frame above this makes 50 frames of 0.02 s.
    for (int i = 0; i < 49; ++i) world.Update(kFrame);  // 1 s: 90 degrees
    const glm::vec3 forward = world.AgentRotation(agent) * glm::vec3(0, 0, 1);
    // A value of at least 0.98 is a heading within about 11.5 degrees of +x.
    EXPECT_NEAR(forward.x, 1.0f, 0.02f);
}

TEST(NavMeshWorldTest, StoppedAgentHaltsKeepsItsPathAndGoesOnWhenReleased) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10})}));
    const NavAgentId agent = world.AddAgent({-8, 0, 0});
    world.SetDestination(agent, {8, 0, 0});
    for (int i = 0; i < 25; ++i) world.Update(kFrame);
    world.SetStopped(agent, true);
    // A second to brake in; only then is the position taken, and one more frame must not change
    // it.
    for (int i = 0; i < 50; ++i) world.Update(kFrame);
    const glm::vec3 halted = world.AgentPosition(agent);
    world.Update(kFrame);
    EXPECT_NEAR(glm::distance(world.AgentPosition(agent), halted), 0.0f, 1e-4f);
    EXPECT_TRUE(world.HasPath(agent));
    EXPECT_TRUE(world.IsStopped(agent));
    // No new destination is set: the agent has to go on along the path it kept.
    world.SetStopped(agent, false);
    for (int i = 0; i < 400; ++i) world.Update(kFrame);
    EXPECT_NEAR(world.AgentPosition(agent).x, 8.0f, 0.2f);
}

// A point Detour cannot measure from (NaN, infinite, or beyond a million
// metres) finds nothing and places nothing, whatever asks for it.
TEST(NavMeshWorldTest, APointTooFarToMeasureFindsNothingAndPlacesNothing) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10})}));
    const NavAgentId walker = world.AddAgent({0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const glm::vec3& far : {glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0), glm::vec3(0, 0, -1e30f),
                                 glm::vec3(2e6f, 0, 0)}) {
        EXPECT_FALSE(world.SamplePosition(far, 5.0f, kNavAllAreas).hit);
        // Here the reach is the bad value instead of the point. The sum picks out the one odd
        // coordinate, giving NaN, infinity, 1e30 and 2e6 in turn.
        EXPECT_FALSE(world.SamplePosition({0, 0, 0}, std::fabs(far.x + far.y + far.z), kNavAllAreas).hit);
        NavMeshPath path;
        EXPECT_FALSE(world.CalculatePath({0, 0, 0}, far, kNavAllAreas, path));
        EXPECT_FALSE(world.CalculatePath(far, {0, 0, 0}, kNavAllAreas, path));
        EXPECT_FALSE(world.SetDestination(walker, far));
        // Adds a new agent on each pass, so four others share the walker's point by the time of
        // the Update below.
        EXPECT_FALSE(world.Warp(world.AddAgent({0, 0, 0}), far));
    }
    world.Update(kFrame);
    EXPECT_NEAR(glm::length(world.AgentPosition(walker)), 0.0f, 1e-5f) << "the walker was sent nowhere";
}

TEST(NavMeshWorldTest, WarpPlacesTheAgentAndDropsItsPath) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10})}));
    const NavAgentId agent = world.AddAgent({0, 0, 0});
    world.SetDestination(agent, {8, 0, 0});
    world.Update(kFrame);
    ASSERT_TRUE(world.Warp(agent, {-6, 1, 5}));
    // The target was 1 m above the floor; the agent is put on the mesh under it, at y = 0.
    EXPECT_NEAR(glm::distance(world.AgentPosition(agent), glm::vec3(-6, 0, 5)), 0.0f, 0.2f);
    EXPECT_FALSE(world.HasPath(agent));
    world.Update(kFrame);
    EXPECT_NEAR(glm::length(world.AgentVelocity(agent)), 0.0f, 1e-5f);
}

TEST(NavMeshWorldTest, AgentsMeetingHeadOnStepAroundEachOther) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10})}));
    const NavAgentId a = world.AddAgent({-6, 0, 0});
    // Set 5 cm to the side, so the two do not walk on exactly the same line.
    const NavAgentId b = world.AddAgent({6, 0, 0.05f});
    world.SetDestination(a, {6, 0, 0});
    world.SetDestination(b, {-6, 0, 0});
    float closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        world.Update(kFrame);
        // Tracks the smallest distance over the whole walk, as the agents are well apart again by
        // the end.
        closest = std::min(closest, glm::distance(world.AgentPosition(a), world.AgentPosition(b)));
    }
    // Two radii of 0.5 m make 1 m between the centres; the test lets them press 0.2 m closer.
    EXPECT_GT(closest, 0.8f) << "two half-metre agents kept apart";
    EXPECT_NEAR(world.AgentPosition(a).x, 6.0f, 0.3f);
    EXPECT_NEAR(world.AgentPosition(b).x, -6.0f, 0.3f);
}

TEST(NavMeshWorldTest, BuildWithoutWalkableGroundFailsWithAnError) {
    LogCapture log;
    NavMeshWorld world;
    // The box has a flat top, but its area is not walkable, so nothing is left to stand on.
    EXPECT_FALSE(world.Build({Box({0, 1, 0}, {1, 1, 1}, kNavAreaNotWalkable)}));
    EXPECT_FALSE(world.HasMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMesh"));
    // A world without a mesh still takes queries and answers them with a miss.
    EXPECT_FALSE(world.SamplePosition({0, 0, 0}, 5.0f, kNavAllAreas).hit);
}

// Settings and geometry from content at the edges of a float: the build
// keeps every voxel count within what Recast takes (no float cast past int
// range, no grid of billions of cells), and either builds or fails with an error.
TEST(NavMeshWorldTest, SettingsAndGeometryFromTheEdgeOfAFloatBuildOrFailCleanly) {
    struct Case {
        const char* what;
        NavMeshBuildSettings settings;
        NavMeshBuildSource floor;
        bool builds;
    };
    // Starts from the default settings and changes only what the case is about.
    auto with = [](auto set) {
        NavMeshBuildSettings s;
        set(s);
        return s;
    };
    const NavMeshBuildSource small = Quad({-5, 0, -5}, {5, 0, 5});
    const NavMeshBuildSource tiny = Quad({-2, 0, -2}, {2, 0, 2});
    // In the last case each corner still fits a float, but the width of 6e38 does not and
    // overflows to infinity.
    const Case cases[] = {
        {"the largest tile", with([](NavMeshBuildSettings& s) { s.tileSize = 2147483647; }), tiny, true},
        {"a cell size of almost nothing", with([](NavMeshBuildSettings& s) { s.cellSize = 1e-30f; }), tiny, true},
        {"an agent as tall as a float goes",
         with([](NavMeshBuildSettings& s) {
             s.agentHeight = 3e38f;
             s.agentRadius = 3e38f;
             s.stepHeight = 3e38f;
             s.minRegionArea = 3e38f;
         }),
         small, false},  // a 100 m agent, the most there is, fits no 10 m floor
        {"a cell as large as a float goes",
         with([](NavMeshBuildSettings& s) {
             s.cellSize = 3e38f;
             s.cellHeight = 3e38f;
         }),
         small, false},  // one 100 m cell, the largest there is, holds no floor
        {"a floor as wide as a float goes", NavMeshBuildSettings{}, Quad({-3e38f, 0, -3e38f}, {3e38f, 0, 3e38f}), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Made anew for each case, so an error from one does not count for the next.
        LogCapture log;
        NavMeshWorld world;
        EXPECT_EQ(world.Build({k.floor}, k.settings), k.builds);
        // The error has to appear exactly when the build fails: no silent failure, and no error
        // from a mesh that was built.
        EXPECT_EQ(log.Contains(LogLevel::Error, "NavMesh"), !k.builds);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Walkers crossing a floor side by side, close enough to steer round each
// other, and a lone agent on an island far off that touches none of them.
struct Crossing {
    NavMeshWorld world;
    std::vector<NavAgentId> walkers;

    explicit Crossing(const NavQuerySettings& settings = {}) : world(settings) {
        // The second square is the island. The gap of 30 m in x and z keeps agents on it out of
        // the walkers' way.
        EXPECT_TRUE(world.Build({Quad({-10, 0, -10}, {10, 0, 10}), Quad({40, 0, 40}, {44, 0, 44})}));
        for (int i = 0; i < 8; ++i) {
            // Starts run from z = -7 to 7 in steps of 2 and goals are mirrored, so the walkers'
            // lines all cross near the middle: the first goes from (-8, -7) to (8, 7), the last
            // from (-8, 7) to (8, -7).
            const float z = -7.0f + 2.0f * float(i);
            walkers.push_back(world.AddAgent({-8, 0, z}));
            world.SetDestination(walkers.back(), {8, 0, -z});
        }
    }
};

TEST(NavMeshWorldTest, AFullCrowdGrowsWithoutDisturbingTheAgentsOnTheirWay) {
    // Two equal worlds run in step. Only one of them grows, so any difference between the walkers
    // later on comes from the growth.
    Crossing grown, alone;
    EXPECT_EQ(grown.world.CrowdCapacity(), 8) << "sized to the agents, not to the most there may be";
    for (int i = 0; i < 20; ++i) {
        grown.world.Update(kFrame);
        alone.world.Update(kFrame);
    }
    const NavAgentId walker = grown.walkers.front();
    const glm::vec3 velocity = grown.world.AgentVelocity(walker);
    const float remaining = grown.world.RemainingDistance(walker);
    // Eight walkers and nine more are 17 agents, one too many for a capacity of 16, so the crowd
    // ends at 32.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(grown.world.IsOnNavMesh(grown.world.AddAgent({42, 0, 42})));
    EXPECT_EQ(grown.world.CrowdCapacity(), 32);
    // Compared before any further Update: growing must carry over the velocity, path and remaining
    // distance as they are, without asking for the path again.
    EXPECT_EQ(grown.world.AgentVelocity(walker), velocity);
    EXPECT_FALSE(grown.world.PathPending(walker));
    EXPECT_FLOAT_EQ(grown.world.RemainingDistance(walker), remaining);
    for (int i = 0; i < 100; ++i) {
        grown.world.Update(kFrame);
        alone.world.Update(kFrame);
    }
    for (std::size_t i = 0; i < grown.walkers.size(); ++i) {
        EXPECT_NEAR(glm::distance(grown.world.AgentPosition(grown.walkers[i]),
                                  alone.world.AgentPosition(alone.walkers[i])),
                    0.0f, 1e-4f)
            << "walker " << i;
    }
}

TEST(NavMeshWorldTest, PastItsMostAgentsTheCrowdRefusesOneWithAnError) {
    LogCapture log;
    NavQuerySettings settings;
    settings.maxAgents = 10;
    // Takes 8 of the 10 places, which leaves two for the agents added below.
    Crossing crossing(settings);
    EXPECT_TRUE(crossing.world.IsOnNavMesh(crossing.world.AddAgent({42, 0, 42})));
    EXPECT_TRUE(crossing.world.IsOnNavMesh(crossing.world.AddAgent({42, 0, 43})));
    // Growth stops at the limit, although doubling 8 would give 16.
    EXPECT_EQ(crossing.world.CrowdCapacity(), 10);
    // The refused agent still gets an id. That it is not on the mesh is how a caller can tell.
    EXPECT_FALSE(crossing.world.IsOnNavMesh(crossing.world.AddAgent({43, 0, 42})));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no room for another agent (maxAgents 10)"));
}

}  // namespace
}  // namespace engine
