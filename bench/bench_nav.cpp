// Path queries across a 100 m square floor strewn with obstacles, and a
// crowd of 100 agents stepped frame by frame. The program counts every
// allocation, so a benchmark can show how many it makes.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/nav/NavMeshWorld.h"

namespace {

using namespace engine;

// Two triangles over four corners at y = 0, both wound so that their cross product points up (+Y).
// `half` is half the side, so Quad(50) spans -50 to 50 on x and z.
NavMeshBuildSource Quad(float half) {
    NavMeshBuildSource s;
    s.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    s.indices = {0, 2, 1, 0, 3, 2};
    return s;
}

// `c` is the centre and `h` the half extents. The bits of a corner's index pick its signs: bit 0
// for x, bit 1 for y, bit 2 for z, so corner 5 (binary 101) is (+x, -y, +z). The index list relies
// on this numbering.
NavMeshBuildSource Box(const glm::vec3& c, const glm::vec3& h) {
    NavMeshBuildSource s;
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    s.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    // Marked not walkable, so that a box is an obstacle and its top is no floor for agents.
    s.area = kNavAreaNotWalkable;
    return s;
}

// One shared field: building it takes longer than the queries.
NavMeshWorld& Field() {
    // Built on the first call and kept until the program ends, so every benchmark here shares one
    // mesh and whatever is added to it.
    static NavMeshWorld* world = [] {
        auto* w = new NavMeshWorld();
        // A fixed seed gives the same field whichever benchmark asks first.
        Random::InitState(11);
        std::vector<NavMeshBuildSource> sources{Quad(50.0f)};
        for (int i = 0; i < 80; ++i) {
            // Centre and half height are both 1, so each box stands on the floor from y = 0 to 2.
            // The furthest side is at 45 + 3 = 48, inside the floor's edge at 50.
            const glm::vec3 c(Random::Range(-45.0f, 45.0f), 1.0f, Random::Range(-45.0f, 45.0f));
            const glm::vec3 h(Random::Range(0.5f, 3.0f), 1.0f, Random::Range(0.5f, 3.0f));
            sources.push_back(Box(c, h));
        }
        w->Build(sources);
        return w;
    }();
    return *world;
}

// Draws until `count` samples have landed on the mesh, dropping the misses; it would not return on
// a mesh with nothing in range. Reseeding makes the points depend on `seed` alone, not on earlier
// draws.
std::vector<glm::vec3> MeshPoints(NavMeshWorld& nav, int count, std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<glm::vec3> points;
    while (int(points.size()) < count) {
        const NavMeshHit hit =
            nav.SamplePosition({Random::Range(-48.0f, 48.0f), 0.0f, Random::Range(-48.0f, 48.0f)}, 2.0f, kNavAllAreas);
        if (hit.hit) points.push_back(hit.position);
    }
    return points;
}

void BM_PathQuery(benchmark::State& state) {
    NavMeshWorld& nav = Field();
    const std::vector<glm::vec3> from = MeshPoints(nav, 1000, 1);
    const std::vector<glm::vec3> to = MeshPoints(nav, 1000, 2);
    NavMeshPath path;
    std::size_t i = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        nav.CalculatePath(from[i], to[i], kNavAllAreas, path);
        corners += path.Corners().size();
        // Wraps after the last pair, as the iteration count is not tied to the number of points.
        i = (i + 1) % from.size();
    }
    state.counters["corners/path"] = double(corners) / double(state.iterations());
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// The path drawer's recompute: one path object asked again and again for
// the same route. After the first query it must allocate nothing.
void BM_PathRecomputeReusesCorners(benchmark::State& state) {
    NavMeshWorld& nav = Field();
    const std::vector<glm::vec3> from = MeshPoints(nav, 16, 5);
    const std::vector<glm::vec3> to = MeshPoints(nav, 16, 6);
    NavMeshPath path;
    // Runs all 16 routes, not just one, so the path has already held the longest before counting
    // starts.
    for (std::size_t i = 0; i < from.size(); ++i) nav.CalculatePath(from[i], to[i], kNavAllAreas, path);  // grow once
    std::size_t i = 0;
    std::size_t allocations = 0, bytes = 0;
    for (auto _ : state) {
        // Counted round the query alone, not round the benchmark's own bookkeeping.
        const std::size_t a0 = gAllocations.load(std::memory_order_relaxed);
        const std::size_t b0 = gAllocatedBytes.load(std::memory_order_relaxed);
        nav.CalculatePath(from[i], to[i], kNavAllAreas, path);
        allocations += gAllocations.load(std::memory_order_relaxed) - a0;
        bytes += gAllocatedBytes.load(std::memory_order_relaxed) - b0;
        benchmark::DoNotOptimize(path.Corners().data());
        i = (i + 1) % from.size();
    }
    const double n = double(state.iterations());
    state.counters["allocations/query"] = double(allocations) / n;
    state.counters["bytes/query"] = double(bytes) / n;
}
BENCHMARK(BM_PathRecomputeReusesCorners)->Unit(benchmark::kMicrosecond);

void BM_Crowd100AgentsOneFrame(benchmark::State& state) {
    NavMeshWorld& nav = Field();
    const std::vector<glm::vec3> starts = MeshPoints(nav, 100, 3);
    // More goals than agents: the first 100 are handed out at the start, later ones from index 100
    // on, wrapping after 400.
    const std::vector<glm::vec3> goals = MeshPoints(nav, 400, 4);
    std::vector<NavAgentId> agents;
    for (const glm::vec3& p : starts) agents.push_back(nav.AddAgent(p));
    std::size_t nextGoal = 0;
    for (NavAgentId a : agents) nav.SetDestination(a, goals[nextGoal++ % goals.size()]);
    // 0.2 simulated seconds outside the timing, so the measured frames don't begin with the
    // agents' first moments.
    for (int i = 0; i < 10; ++i) nav.Update(0.02f);
    for (auto _ : state) {
        nav.Update(1.0f / 60.0f);
        state.PauseTiming();
        for (NavAgentId a : agents) {
            // Agents close to their goal get a new one, which keeps the crowd walking however long
            // the run; one still waiting for its path is left alone.
            if (!nav.PathPending(a) && nav.RemainingDistance(a) < 0.5f)
                nav.SetDestination(a, goals[nextGoal++ % goals.size()]);
        }
        state.ResumeTiming();
    }
    // The field outlives this run, and agents left on it would add to the crowd of the next.
    for (NavAgentId a : agents) nav.RemoveAgent(a);
}
BENCHMARK(BM_Crowd100AgentsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
