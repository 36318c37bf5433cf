#pragma once

// What the navigation world's sources share (mesh build, queries, crowd): the
// Detour objects behind a NavMeshWorld, the path scratch, and how the engine's
// areas map to Recast areas and polygon flags. For the nav sources only (it
// pulls in the Recast and Detour headers).

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace nav_internal {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Detour takes a polygon's closest edge by comparing squared distances in
// floats; from a point (or a tile corner) at infinity, NaN, or so far that
// the squares overflow, every distance is infinite or NaN, it keeps no edge
// and reads through a null. A million metres is far beyond any world we bake.
constexpr float kFarthest = 1e6f;
inline bool Measurable(float v) { return std::fabs(v) <= kFarthest; }
inline bool Measurable(const glm::vec3& p) { return Measurable(p.x) && Measurable(p.y) && Measurable(p.z); }

// Area n of the engine is Recast area n + 1 (Recast keeps 0 for "nothing"),
// and polygon flag bit n, which the query filters test.
inline unsigned char RecastArea(int area) {
    if (area == kNavAreaNotWalkable || area < 0 || area >= kNavAreaCount) return RC_NULL_AREA;
    return static_cast<unsigned char>(area + 1);
}

inline int EngineArea(unsigned char recastArea) {
    return recastArea == RC_NULL_AREA ? -1 : int(recastArea) - 1;
}

inline unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(areaMask & 0xFFFF);
}

inline const float* Ptr(const glm::vec3& v) {
    return &v.x;
}
inline glm::vec3 Vec(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

}  // namespace nav_internal

struct NavMeshWorld::Impl {
    std::unique_ptr<dtNavMesh, nav_internal::NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, nav_internal::QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    rcContext context{false};
    // Scratch of the path queries.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(nav_internal::kMaxPathPolys);
    std::vector<float> corners = std::vector<float>(nav_internal::kMaxCorners * 3);

    dtQueryFilter Filter(int areaMask, const std::array<float, kNavAreaCount>& costs) const {
        dtQueryFilter f;
        f.setIncludeFlags(nav_internal::IncludeFlags(areaMask));
        f.setExcludeFlags(0);
        for (int a = 0; a < kNavAreaCount; ++a) {
            if (nav_internal::RecastArea(a) != RC_NULL_AREA) f.setAreaCost(nav_internal::RecastArea(a), costs[a]);
        }
        return f;
    }
};

}  // namespace engine
