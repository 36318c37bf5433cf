/*
 * Checks that one path object can be computed again and again without moving its corners to new
 * storage. A table of queries runs on a floor with a wall, the longest path first, and the address
 * of the corners is compared after each result that has some.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMeshWorld.h"

namespace engine {
namespace {

NavMeshBuildSource Floor(float half) {
    NavMeshBuildSource s;
    // A flat square at y = 0, wound so that both triangles face up: for 0, 2, 1 the cross product
    // of the edges points along +y.
    s.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    s.indices = {0, 2, 1, 0, 3, 2};
    return s;
}

NavMeshBuildSource Wall(const glm::vec3& c, const glm::vec3& h) {
    NavMeshBuildSource s;
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    s.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    s.area = kNavAreaNotWalkable;
    return s;
}

// A path drawer recomputes the same path object every second: once it has
// held its longest path, recomputing must not take new storage.
TEST(NavMeshPathTest, RecomputingAPathReusesItsCornerStorage) {
    NavMeshWorld world;
    ASSERT_TRUE(world.Build({Floor(10), Wall({0, 1, -2}, {0.5f, 1, 6})}));
    struct Query {
        const char* what;
        glm::vec3 from, to;
        bool found;
        std::size_t minCorners, maxCorners;
    } queries[] = {
        {"round the wall", {-5, 0, -2}, {5, 0, -2}, true, 3, 8},
        {"straight", {-5, 0, 8}, {5, 0, 8}, true, 2, 2},
        {"from far off the mesh", {0, 50, 0}, {5, 0, 8}, false, 0, 0},
        {"round the wall again", {-5, 0, -2}, {5, 0, -2}, true, 3, 8},
        {"straight again", {-4, 0, 8}, {4, 0, 8}, true, 2, 2},
    };
    NavMeshPath path;
    const glm::vec3* storage = nullptr;
    for (const Query& q : queries) {
        EXPECT_EQ(world.CalculatePath(q.from, q.to, kNavAllAreas, path), q.found) << q.what;
        EXPECT_GE(path.Corners().size(), q.minCorners) << q.what;
        EXPECT_LE(path.Corners().size(), q.maxCorners) << q.what;
        EXPECT_EQ(path.Status() == NavMeshPathStatus::PathInvalid, !q.found) << q.what;
        if (!storage) {
            storage = path.Corners().data();
        } else if (!path.Corners().empty()) {
            // Failed queries have no corners and are skipped, but the ones after them show that a
            // failure does not give up the storage.
            EXPECT_EQ(path.Corners().data(), storage) << q.what;
        }
    }
}

}  // namespace
}  // namespace engine
