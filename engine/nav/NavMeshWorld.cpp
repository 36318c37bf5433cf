#include "engine/nav/NavMeshWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Area n of the engine is Recast area n + 1 (Recast keeps 0 for "nothing"),
// and polygon flag bit n, which the query filters test.
unsigned char RecastArea(int area) {
    if (area == kNavAreaNotWalkable || area < 0 || area >= kNavAreaCount) return RC_NULL_AREA;
    return static_cast<unsigned char>(area + 1);
}

int EngineArea(unsigned char recastArea) {
    return recastArea == RC_NULL_AREA ? -1 : int(recastArea) - 1;
}

unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(areaMask & 0xFFFF);
}

const float* Ptr(const glm::vec3& v) {
    return &v.x;
}
glm::vec3 Vec(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Everything the voxel build of one tile needs; the heap parts free themselves.
struct TileBuild {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~TileBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

void NavMeshWorld::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

struct NavMeshWorld::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    rcContext context{false};
    // Scratch of the path queries.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);

    dtQueryFilter Filter(int areaMask, const std::array<float, kNavAreaCount>& costs) const {
        dtQueryFilter f;
        f.setIncludeFlags(IncludeFlags(areaMask));
        f.setExcludeFlags(0);
        for (int a = 0; a < kNavAreaCount; ++a) {
            if (RecastArea(a) != RC_NULL_AREA) f.setAreaCost(RecastArea(a), costs[a]);
        }
        return f;
    }
};

NavMeshWorld::NavMeshWorld(const NavQuerySettings& settings) : settings_(settings), impl_(std::make_unique<Impl>()) {
    areaCosts_.fill(1.0f);
    areaCosts_[kNavAreaJump] = 2.0f;
}

NavMeshWorld::~NavMeshWorld() = default;

bool NavMeshWorld::HasMesh() const {
    return impl_->mesh != nullptr;
}

int NavMeshWorld::PolygonCount() const {
    if (!impl_->mesh) return 0;
    int count = 0;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

void NavMeshWorld::Clear() {
    for (auto& [id, agent] : agents_) agent.crowdIndex = -1;
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
}

void NavMeshWorld::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= kNavAreaCount) return;
    areaCosts_[area] = std::max(cost, 1e-3f);
    if (!impl_->crowd) return;
    for (int slot = 0; slot < int(filterMasks_.size()); ++slot) {
        *impl_->crowd->getEditableFilter(slot) = impl_->Filter(filterMasks_[slot], areaCosts_);
    }
}

float NavMeshWorld::AreaCost(int area) const {
    return area >= 0 && area < kNavAreaCount ? areaCosts_[area] : 1.0f;
}

namespace {

// The triangles of all sources in one list, each with its Recast area, and
// each triangle's bounds on the ground plane to pick a tile's triangles quickly.
struct BuildGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> triBounds;  // min x, min z, max x, max z of each triangle
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};

    int TriangleCount() const { return int(areas.size()); }
    const float* Vertex(int triangle, int corner) const {
        return &verts[std::size_t(tris[std::size_t(triangle) * 3 + std::size_t(corner)]) * 3];
    }
};

// Obstacles and slopes too steep to walk are solid but carry no mesh.
BuildGeometry GatherGeometry(const std::vector<NavMeshBuildSource>& sources, float maxSlopeDegrees) {
    BuildGeometry g;
    const float walkableCos = std::cos(glm::radians(std::clamp(maxSlopeDegrees, 0.0f, 90.0f)));
    for (const NavMeshBuildSource& src : sources) {
        const int base = int(g.verts.size() / 3);
        for (const glm::vec3& v : src.vertices) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
        for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const std::uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (a >= src.vertices.size() || b >= src.vertices.size() || c >= src.vertices.size()) continue;
            const glm::vec3 n = glm::cross(src.vertices[b] - src.vertices[a], src.vertices[c] - src.vertices[a]);
            const float len = glm::length(n);
            if (len <= 0.0f) continue;
            g.tris.insert(g.tris.end(), {base + int(a), base + int(b), base + int(c)});
            // Either winding counts: only how level the face is matters.
            const bool level = std::abs(n.y) / len >= walkableCos;
            g.areas.push_back(level ? RecastArea(src.area) : RC_NULL_AREA);
        }
    }
    if (g.areas.empty()) return g;
    rcCalcBounds(g.verts.data(), int(g.verts.size() / 3), g.bmin, g.bmax);
    g.triBounds.resize(std::size_t(g.TriangleCount()) * 4);
    for (int t = 0; t < g.TriangleCount(); ++t) {
        const float* v0 = g.Vertex(t, 0);
        const float* v1 = g.Vertex(t, 1);
        const float* v2 = g.Vertex(t, 2);
        g.triBounds[t * 4 + 0] = std::min({v0[0], v1[0], v2[0]});
        g.triBounds[t * 4 + 1] = std::min({v0[2], v1[2], v2[2]});
        g.triBounds[t * 4 + 2] = std::max({v0[0], v1[0], v2[0]});
        g.triBounds[t * 4 + 3] = std::max({v0[2], v1[2], v2[2]});
    }
    return g;
}

enum class TileOutcome { Built, Empty, Failed };

// Says which step of which tile failed; the tile is left out of the mesh.
TileOutcome TileFailed(int tx, int ty, const char* step) {
    Log::Error("NavMesh: tile (" + std::to_string(tx) + ", " + std::to_string(ty) + "): " + step +
               " failed; the tile is left out");
    return TileOutcome::Failed;
}

// Voxelises the tile at (tx, ty) and adds its polygons to the mesh. A tile
// without walkable ground is empty, which is no fault.
TileOutcome BuildTile(rcContext& ctx, const rcConfig& cfg, const BuildGeometry& g, int tx, int ty,
                      const NavMeshBuildSettings& s, dtNavMesh& mesh) {
    const float cs = cfg.cs;
    const float ch = cfg.ch;
    rcConfig tc = cfg;
    tc.bmin[0] = g.bmin[0] + float(tx * cfg.tileSize - cfg.borderSize) * cs;
    tc.bmin[1] = cfg.bmin[1];
    tc.bmin[2] = g.bmin[2] + float(ty * cfg.tileSize - cfg.borderSize) * cs;
    tc.bmax[0] = g.bmin[0] + float((tx + 1) * cfg.tileSize + cfg.borderSize) * cs;
    tc.bmax[1] = cfg.bmax[1];
    tc.bmax[2] = g.bmin[2] + float((ty + 1) * cfg.tileSize + cfg.borderSize) * cs;

    TileBuild b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, tc.width, tc.height, tc.bmin, tc.bmax, cs, ch))
        return TileFailed(tx, ty, "making the heightfield");
    bool any = false;
    for (int t = 0; t < g.TriangleCount(); ++t) {
        if (g.triBounds[t * 4 + 2] < tc.bmin[0] || g.triBounds[t * 4] > tc.bmax[0] ||
            g.triBounds[t * 4 + 3] < tc.bmin[2] || g.triBounds[t * 4 + 1] > tc.bmax[2]) {
            continue;
        }
        if (!rcRasterizeTriangle(&ctx, g.Vertex(t, 0), g.Vertex(t, 1), g.Vertex(t, 2), g.areas[std::size_t(t)],
                                 *b.solid, tc.walkableClimb)) {
            return TileFailed(tx, ty, "rasterising the triangles");
        }
        any = true;
    }
    if (!any) return TileOutcome::Empty;
    rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    if (!b.compact || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *b.solid, *b.compact))
        return TileFailed(tx, ty, "making the compact heightfield");
    if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *b.compact))
        return TileFailed(tx, ty, "eroding the walkable area");
    if (!rcBuildDistanceField(&ctx, *b.compact)) return TileFailed(tx, ty, "making the distance field");
    if (!rcBuildRegions(&ctx, *b.compact, tc.borderSize, tc.minRegionArea, tc.mergeRegionArea))
        return TileFailed(tx, ty, "making the regions");
    b.contours = rcAllocContourSet();
    if (!b.contours || !rcBuildContours(&ctx, *b.compact, tc.maxSimplificationError, tc.maxEdgeLen, *b.contours))
        return TileFailed(tx, ty, "tracing the contours");
    if (b.contours->nconts == 0) return TileOutcome::Empty;
    b.poly = rcAllocPolyMesh();
    if (!b.poly || !rcBuildPolyMesh(&ctx, *b.contours, tc.maxVertsPerPoly, *b.poly))
        return TileFailed(tx, ty, "making the polygon mesh");
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail ||
        !rcBuildPolyMeshDetail(&ctx, *b.poly, *b.compact, tc.detailSampleDist, tc.detailSampleMaxError, *b.detail)) {
        return TileFailed(tx, ty, "making the detail mesh");
    }
    if (b.poly->npolys == 0) return TileOutcome::Empty;
    if (b.poly->nverts >= 0xffff) return TileFailed(tx, ty, "fitting the vertices in one tile");
    for (int i = 0; i < b.poly->npolys; ++i) {
        const int area = EngineArea(b.poly->areas[i]);
        b.poly->flags[i] = area >= 0 ? static_cast<unsigned short>(1u << area) : 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = b.poly->verts;
    p.vertCount = b.poly->nverts;
    p.polys = b.poly->polys;
    p.polyAreas = b.poly->areas;
    p.polyFlags = b.poly->flags;
    p.polyCount = b.poly->npolys;
    p.nvp = b.poly->nvp;
    p.detailMeshes = b.detail->meshes;
    p.detailVerts = b.detail->verts;
    p.detailVertsCount = b.detail->nverts;
    p.detailTris = b.detail->tris;
    p.detailTriCount = b.detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.stepHeight;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, b.poly->bmin);
    rcVcopy(p.bmax, b.poly->bmax);
    // A voxel column's top stands a whole voxel above a face lying on a
    // voxel boundary; one voxel down puts floors at round heights
    // exactly where they are, and others at most a voxel below.
    p.bmin[1] -= ch;
    p.bmax[1] -= ch;
    for (int i = 0; i < b.detail->nverts; ++i) b.detail->verts[i * 3 + 1] -= ch;
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return TileFailed(tx, ty, "making the tile data");
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return TileFailed(tx, ty, "adding the tile to the mesh");
    }
    return TileOutcome::Built;
}

// Settings from content kept to what a Recast build can take: a float that
// becomes a voxel count beyond int range is undefined behaviour, and a voxel
// count far past these turns a small scene into gigabytes. A NaN takes the low end.
float Within(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }
NavMeshBuildSettings Bounded(const NavMeshBuildSettings& s) {
    NavMeshBuildSettings b = s;
    b.agentRadius = Within(s.agentRadius, 0.0f, 100.0f);
    b.agentHeight = Within(s.agentHeight, 0.0f, 100.0f);
    b.maxSlope = Within(s.maxSlope, 0.0f, 90.0f);
    b.stepHeight = Within(s.stepHeight, 0.0f, 100.0f);
    b.cellSize = Within(s.cellSize, 0.01f, 100.0f);
    b.cellHeight = Within(s.cellHeight, 0.01f, 100.0f);
    b.minRegionArea = Within(s.minRegionArea, 0.0f, 10000.0f);
    b.tileSize = std::clamp(s.tileSize, 16, 1024);
    return b;
}
// Metres as whole voxels, rounded up or down, within [lo, hi].
int Voxels(float metres, float perVoxel, bool up, int lo, int hi) {
    double v = static_cast<double>(metres) / static_cast<double>(perVoxel);
    v = up ? std::ceil(v) : std::floor(v);
    return v >= lo ? (v <= hi ? static_cast<int>(v) : hi) : lo;
}
// Voxels a side of the whole grid may have (with 1024-voxel tiles, the most tiles the mesh can address).
constexpr double kMaxGridSide = 65536.0;

}  // namespace

bool NavMeshWorld::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& requested) {
    Clear();
    const NavMeshBuildSettings s = Bounded(requested);
    buildSettings_ = s;

    BuildGeometry g = GatherGeometry(sources, s.maxSlope);
    if (g.TriangleCount() == 0) {
        Log::Error("NavMesh: no triangles to build from");
        return false;
    }

    const float cs = s.cellSize;
    const float ch = s.cellHeight;
    // Checked in doubles before any voxel count becomes an int.
    for (int axis : {0, 2}) {
        const double cells = (static_cast<double>(g.bmax[axis]) - static_cast<double>(g.bmin[axis])) / cs;
        if (!(cells <= kMaxGridSide)) {
            Log::Error("NavMesh: the walkable geometry spans more than " + std::to_string(int(kMaxGridSide)) +
                       " cells of " + std::to_string(cs) + " m");
            return false;
        }
    }
    // Heights are voxel counts from here: on a whole number of voxels, a floor
    // at a round height (with a power-of-two voxel height) lies exactly on a
    // voxel boundary instead of a float's noise away from one.
    g.bmin[1] = std::floor(g.bmin[1] / ch) * ch;
    const int tileSize = s.tileSize;
    int gw = 0, gh = 0;
    rcCalcGridSize(g.bmin, g.bmax, cs, &gw, &gh);
    const int tw = (gw + tileSize - 1) / tileSize;
    const int th = (gh + tileSize - 1) / tileSize;
    const int tileBits = std::min(int(dtIlog2(dtNextPow2(unsigned(tw * th)))), 14);
    const int polyBits = 22 - tileBits;

    dtNavMeshParams params{};
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = float(tileSize) * cs;
    params.tileHeight = float(tileSize) * cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    impl_->mesh.reset(dtAllocNavMesh());
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(&params))) {
        Log::Error("NavMesh: could not set up the mesh");
        impl_->mesh.reset();
        return false;
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = Voxels(s.agentHeight, ch, true, 0, 1023);
    cfg.walkableClimb = Voxels(s.stepHeight, ch, false, 0, 1023);
    cfg.walkableRadius = Voxels(s.agentRadius, cs, true, 0, 255);
    cfg.maxEdgeLen = int(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = Voxels(s.minRegionArea, cs * cs, false, 0, 1 << 24);
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = tileSize + cfg.borderSize * 2;
    cfg.height = tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, g.bmin);
    rcVcopy(cfg.bmax, g.bmax);

    int built = 0;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            if (BuildTile(impl_->context, cfg, g, tx, ty, s, *impl_->mesh) == TileOutcome::Built) ++built;
        }
    }
    if (built == 0) {
        Log::Error("NavMesh: the sources hold no walkable ground");
        impl_->mesh.reset();
        return false;
    }

    FinishMesh();
    return true;
}

// The query and crowd over a new mesh, with the agents placed on it.
void NavMeshWorld::FinishMesh() {
    impl_->query.reset(dtAllocNavMeshQuery());
    impl_->query->init(impl_->mesh.get(), std::max(settings_.maxSearchNodes, 64));
    filterMasks_.clear();
    impl_->crowd = MakeCrowd(CrowdCapacityFor(int(agents_.size())));
    for (NavAgentId id : agentOrder_) PlaceInCrowd(agents_.at(id));
}

namespace {

// Byte sizes of the parts of a tile's data, in Detour's order.
struct TileLayout {
    std::uint64_t header, verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh;
    explicit TileLayout(const dtMeshHeader& h) {
        auto part = [](std::uint64_t bytes) { return (bytes + 3) & ~std::uint64_t(3); };
        header = part(sizeof(dtMeshHeader));
        verts = part(sizeof(float) * 3 * std::uint64_t(h.vertCount));
        polys = part(sizeof(dtPoly) * std::uint64_t(h.polyCount));
        links = part(sizeof(dtLink) * std::uint64_t(h.maxLinkCount));
        detailMeshes = part(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount));
        detailVerts = part(sizeof(float) * 3 * std::uint64_t(h.detailVertCount));
        detailTris = part(4 * std::uint64_t(h.detailTriCount));
        bvTree = part(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount));
        offMesh = part(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
    }
    std::uint64_t Total() const {
        return header + verts + polys + links + detailMeshes + detailVerts + detailTris + bvTree + offMesh;
    }
};

bool Finite(const float* v, std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The faults Detour does not look for itself: it trusts a tile's counts and
// indices, so a wrong one reads or writes past the data.
std::string CheckTile(const std::vector<unsigned char>& data, const NavMeshTiles& grid) {
    if (data.size() < sizeof(dtMeshHeader)) return "shorter than a tile header";
    // Read as Detour reads it: a vector's bytes start aligned for any type.
    const unsigned char* base = data.data();
    const auto& h = *reinterpret_cast<const dtMeshHeader*>(base);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not tile data of this mesh version";
    constexpr int kMostCount = 1 << 22;
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                      h.bvNodeCount}) {
        if (count < 0 || count > kMostCount) return "a count out of range";
    }
    if (h.polyCount < 1 || h.polyCount > grid.maxPolys) return "a polygon count out of range";
    if (h.maxLinkCount < 1) return "no room for links";
    if (h.vertCount > 0xffff) return "more vertices than a polygon can index";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh connections, which bakes never make";
    if (h.layer != 0 || h.x < 0 || h.y < 0 || h.x > 0xffff || h.y > 0xffff) return "a tile position out of range";
    if (h.detailMeshCount != h.polyCount) return "a detail mesh count other than the polygon count";
    const TileLayout layout(h);
    if (layout.Total() != data.size()) return "a size other than its counts make";
    if (!std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) || !(h.bvQuantFactor > 0.0f)) {
        return "a bound or setting that is not a finite number";
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The bounding-volume search turns a point inside the bounds into 16-bit steps.
        const double span = double(h.bmax[axis]) - double(h.bmin[axis]);
        if (!(span >= 0.0) || span * double(h.bvQuantFactor) + 1.0 >= 65535.0) return "bounds too wide to search";
    }
    const unsigned char* at = base + layout.header;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += layout.verts;
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    at += layout.polys + layout.links;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += layout.detailMeshes;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += layout.detailVerts;
    const unsigned char* detailTris = at;
    at += layout.detailTris;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(at);
    if (!Finite(verts, 3 * std::uint64_t(h.vertCount)) || !Finite(detailVerts, 3 * std::uint64_t(h.detailVertCount)))
        return "a vertex that is not a finite number";
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.getType() != DT_POLYTYPE_GROUND) return "a polygon that is not ground";
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return "a polygon with a bad corner count";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return "a polygon corner past the vertices";
            const unsigned short nei = p.neis[j];
            if (nei & DT_EXT_LINK) {
                const int side = nei & 0xff;
                if (side > 7 && side != 0xff) return "a polygon edge toward no side";
            } else if (nei > h.polyCount) {
                return "a polygon neighbour past the polygons";
            }
        }
        const dtPolyDetail& d = details[i];
        // Detour's closest-point search assumes every polygon has a detail triangle.
        if (d.triCount < 1) return "a polygon without detail triangles";
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount)) {
            return "a detail mesh past the detail data";
        }
        for (std::uint64_t t = d.triBase; t < std::uint64_t(d.triBase) + d.triCount; ++t) {
            for (int k = 0; k < 3; ++k)
                if (detailTris[t * 4 + std::uint64_t(k)] >= p.vertCount + d.vertCount)
                    return "a detail triangle corner past its vertices";
        }
    }
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const int i = nodes[n].i;
        if (i >= 0 ? i >= h.polyCount : (i == std::numeric_limits<int>::min() || n - std::int64_t(i) > h.bvNodeCount))
            return "a bounding-volume node past the tree";
    }
    return {};
}

}  // namespace

std::string NavMeshWorld::CheckTiles(const NavMeshTiles& t) {
    if (!std::isfinite(t.origin[0]) || !std::isfinite(t.origin[1]) || !std::isfinite(t.origin[2]) ||
        !std::isfinite(t.tileWidth) || !std::isfinite(t.tileHeight) || !(t.tileWidth > 0.0f) ||
        !(t.tileHeight > 0.0f)) {
        return "the tile grid's origin or tile size is not a finite positive number";
    }
    // As Build sizes them: tile and polygon numbers share 22 bits of a reference.
    if (t.maxTiles < 1 || t.maxPolys < 1 || t.maxTiles > (1 << 14) || (t.maxTiles & (t.maxTiles - 1)) ||
        (t.maxPolys & (t.maxPolys - 1)) || std::int64_t(t.maxTiles) * t.maxPolys > (std::int64_t(1) << 22)) {
        return "the tile grid's tile or polygon limit is out of range";
    }
    if (t.tiles.empty()) return "no tiles";
    if (t.tiles.size() > std::size_t(t.maxTiles)) return "more tiles than the grid holds";
    for (std::size_t i = 0; i < t.tiles.size(); ++i) {
        if (std::string fault = CheckTile(t.tiles[i], t); !fault.empty())
            return "tile " + std::to_string(i) + ": " + fault;
    }
    return {};
}

NavMeshTiles NavMeshWorld::ExportTiles() const {
    NavMeshTiles out;
    if (!impl_->mesh) return out;
    const dtNavMesh& mesh = *impl_->mesh;
    const dtNavMeshParams& p = *mesh.getParams();
    out.origin = {p.orig[0], p.orig[1], p.orig[2]};
    out.tileWidth = p.tileWidth;
    out.tileHeight = p.tileHeight;
    out.maxTiles = p.maxTiles;
    out.maxPolys = p.maxPolys;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        std::vector<unsigned char> data(tile->data, tile->data + tile->dataSize);
        // Links are the mesh's own bookkeeping, made again when a tile is
        // added; cleared, a tile's data is what the bake made of it alone.
        const TileLayout layout(*tile->header);
        std::fill_n(data.begin() + std::ptrdiff_t(layout.header + layout.verts + layout.polys),
                    std::ptrdiff_t(layout.links), static_cast<unsigned char>(0));
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const std::size_t at = std::size_t(layout.header + layout.verts) + std::size_t(j) * sizeof(dtPoly) +
                                   offsetof(dtPoly, firstLink);
            std::fill_n(data.begin() + std::ptrdiff_t(at), sizeof(unsigned int), static_cast<unsigned char>(0));
        }
        out.tiles.push_back(std::move(data));
    }
    return out;
}

bool NavMeshWorld::ImportTiles(const NavMeshTiles& tiles, const NavMeshBuildSettings& settings, std::string& error) {
    Clear();
    error = CheckTiles(tiles);
    if (!error.empty()) return false;
    buildSettings_ = Bounded(settings);
    dtNavMeshParams params{};
    std::copy(tiles.origin.begin(), tiles.origin.end(), params.orig);
    params.tileWidth = tiles.tileWidth;
    params.tileHeight = tiles.tileHeight;
    params.maxTiles = tiles.maxTiles;
    params.maxPolys = tiles.maxPolys;
    impl_->mesh.reset(dtAllocNavMesh());
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(&params))) {
        error = "the tile grid could not be set up";
        impl_->mesh.reset();
        return false;
    }
    for (std::size_t i = 0; i < tiles.tiles.size(); ++i) {
        const std::vector<unsigned char>& data = tiles.tiles[i];
        auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
        if (!copy) {
            error = "no memory for tile " + std::to_string(i);
            impl_->mesh.reset();
            return false;
        }
        std::memcpy(copy, data.data(), data.size());
        if (dtStatusFailed(impl_->mesh->addTile(copy, int(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            error = "tile " + std::to_string(i) + " could not be added (a place taken twice?)";
            impl_->mesh.reset();
            return false;
        }
    }
    FinishMesh();
    return true;
}

int NavMeshWorld::CrowdCapacity() const {
    return impl_->crowd ? impl_->crowd->getAgentCount() : 0;
}

int NavMeshWorld::CrowdCapacityFor(int agents) const {
    const int most = std::max(settings_.maxAgents, 1);
    int capacity = std::min(kFirstCrowdCapacity, most);
    while (capacity < agents && capacity < most) capacity = std::min(capacity * 2, most);
    return capacity;
}

std::unique_ptr<dtCrowd, NavMeshWorld::CrowdDeleter> NavMeshWorld::MakeCrowd(int capacity) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    crowd->init(capacity, settings_.maxAgentRadius, impl_->mesh.get());
    // Avoidance presets from coarse to fine; slot = quality - 1.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
        ap.velBias = 0.5f;
        ap.adaptiveDivs = presets[i][0];
        ap.adaptiveRings = presets[i][1];
        ap.adaptiveDepth = presets[i][2];
        crowd->setObstacleAvoidanceParams(i, &ap);
    }
    for (int slot = 0; slot < int(filterMasks_.size()); ++slot)
        *crowd->getEditableFilter(slot) = impl_->Filter(filterMasks_[slot], areaCosts_);
    return crowd;
}

bool NavMeshWorld::GrowCrowd() {
    dtCrowd& old = *impl_->crowd;
    const int capacity = old.getAgentCount();
    if (capacity >= std::max(settings_.maxAgents, 1)) return false;
    auto grown = MakeCrowd(CrowdCapacityFor(capacity + 1));
    // In the old slots' order, so the crowd steps and steers them as before;
    // each keeps its place, speed, corridor and move request.
    std::vector<Agent*> bySlot(std::size_t(capacity), nullptr);
    for (auto& [id, agent] : agents_)
        if (agent.crowdIndex >= 0) bySlot[std::size_t(agent.crowdIndex)] = &agent;
    for (int slot = 0; slot < capacity; ++slot) {
        Agent* agent = bySlot[std::size_t(slot)];
        if (!agent) continue;
        const dtCrowdAgent& from = *old.getAgent(slot);
        const int index = grown->addAgent(from.npos, &from.params);
        dtCrowdAgent& to = *grown->getEditableAgent(index);
        to.corridor.reset(from.corridor.getFirstPoly(), from.npos);
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
        to.state = from.state;
        to.partial = from.partial;
        to.topologyOptTime = from.topologyOptTime;
        std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
        to.nneis = from.nneis;
        to.desiredSpeed = from.desiredSpeed;
        std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
        std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
        std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
        to.ncorners = from.ncorners;
        dtVcopy(to.npos, from.npos);
        dtVcopy(to.disp, from.disp);
        dtVcopy(to.dvel, from.dvel);
        dtVcopy(to.nvel, from.nvel);
        dtVcopy(to.vel, from.vel);
        switch (from.targetState) {
            case DT_CROWDAGENT_TARGET_REQUESTING:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                // The old crowd's path queue goes with it: asked again.
                grown->requestMoveTarget(index, from.targetRef, from.targetPos);
                break;
            default:
                to.targetState = from.targetState;
                to.targetRef = from.targetRef;
                dtVcopy(to.targetPos, from.targetPos);
                to.targetReplan = from.targetReplan;
                to.targetReplanTime = from.targetReplanTime;
                break;
        }
        agent->crowdIndex = index;
    }
    impl_->crowd = std::move(grown);
    return true;
}

NavMeshHit NavMeshWorld::SamplePosition(const glm::vec3& position, float maxDistance, int areaMask) const {
    NavMeshHit hit;
    if (!impl_->query || !(maxDistance >= 0.0f)) return hit;
    const dtQueryFilter filter = impl_->Filter(areaMask, areaCosts_);
    const glm::vec3 extents(maxDistance);
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    if (dtStatusFailed(impl_->query->findNearestPoly(Ptr(position), Ptr(extents), &filter, &ref, &nearest.x)) || !ref) {
        return hit;
    }
    const float d = glm::distance(nearest, position);
    if (d > maxDistance) return hit;
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.normal = glm::vec3(0.0f, 1.0f, 0.0f);
    hit.distance = d;
    hit.mask = EngineArea(area) >= 0 ? int(1u << EngineArea(area)) : 0;
    hit.hit = true;
    return hit;
}

bool NavMeshWorld::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                 NavMeshPath& path) const {
    path.ClearCorners();
    if (!impl_->query) return false;
    const dtQueryFilter filter = impl_->Filter(areaMask, areaCosts_);
    dtNavMeshQuery& q = *impl_->query;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start(0.0f), end(0.0f);
    q.findNearestPoly(Ptr(source), Ptr(settings_.searchExtents), &filter, &startRef, &start.x);
    q.findNearestPoly(Ptr(target), Ptr(settings_.searchExtents), &filter, &endRef, &end.x);
    if (!startRef || !endRef) return false;
    int count = 0;
    const dtStatus status =
        q.findPath(startRef, endRef, Ptr(start), Ptr(end), &filter, impl_->polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    bool partial = impl_->polys[count - 1] != endRef;
    if (partial) q.closestPointOnPoly(impl_->polys[count - 1], Ptr(end), &end.x, nullptr);
    int corners = 0;
    q.findStraightPath(Ptr(start), Ptr(end), impl_->polys.data(), count, impl_->corners.data(), nullptr, nullptr,
                       &corners, kMaxCorners);
    path.SetCorners(impl_->corners.data(), corners,
                    partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
    return true;
}

// ---- agents ----------------------------------------------------------------

NavMeshWorld::Agent* NavMeshWorld::FindAgent(NavAgentId id) {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

const NavMeshWorld::Agent* NavMeshWorld::FindAgent(NavAgentId id) const {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

int NavMeshWorld::FilterIndexFor(int areaMask) {
    for (int i = 0; i < int(filterMasks_.size()); ++i) {
        if (filterMasks_[i] == areaMask) return i;
    }
    if (int(filterMasks_.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning("NavMesh: too many different agent area masks; an agent walks all areas");
        return FilterIndexFor(kNavAllAreas);
    }
    filterMasks_.push_back(areaMask);
    const int slot = int(filterMasks_.size()) - 1;
    *impl_->crowd->getEditableFilter(slot) = impl_->Filter(areaMask, areaCosts_);
    return slot;
}

void NavMeshWorld::ApplyCrowdParams(Agent& agent) {
    if (agent.crowdIndex < 0 || !impl_->crowd) return;
    const NavAgentParams& p = agent.params;
    dtCrowdAgentParams ap{};
    ap.radius = std::clamp(p.radius, 0.01f, settings_.maxAgentRadius);
    ap.height = std::max(p.height, 0.01f);
    ap.maxAcceleration = std::max(p.acceleration, 0.0f);
    // Stopping keeps the path: the agent only loses its speed.
    ap.maxSpeed = (agent.stopped || agent.braking) ? 0.0f : std::max(p.speed, 0.0f);
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.separationWeight = 0.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.obstacleAvoidance != ObstacleAvoidanceType::NoObstacleAvoidance && agent.avoiding) {
        ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        ap.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(int(p.obstacleAvoidance) - 1, 0, 3));
    }
    ap.queryFilterType = static_cast<unsigned char>(FilterIndexFor(p.areaMask));
    impl_->crowd->updateAgentParameters(agent.crowdIndex, &ap);
}

void NavMeshWorld::PlaceInCrowd(Agent& agent) {
    agent.crowdIndex = -1;
    agent.waiting = false;
    agent.hasDestination = false;
    agent.braking = false;
    agent.avoiding = false;
    if (!impl_->crowd) return;
    const dtQueryFilter filter = impl_->Filter(agent.params.areaMask, areaCosts_);
    dtPolyRef ref = 0;
    glm::vec3 at(0.0f);
    impl_->query->findNearestPoly(Ptr(agent.position), Ptr(settings_.searchExtents), &filter, &ref, &at.x);
    if (!ref) {
        Log::Warning("NavMesh: an agent is too far from the mesh to be placed on it");
        return;
    }
    dtCrowdAgentParams ap{};
    ap.radius = std::clamp(agent.params.radius, 0.01f, settings_.maxAgentRadius);
    ap.height = std::max(agent.params.height, 0.01f);
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.collisionQueryRange = ap.radius * 12.0f;
    int index = impl_->crowd->addAgent(Ptr(at), &ap);
    if (index < 0 && GrowCrowd()) index = impl_->crowd->addAgent(Ptr(at), &ap);
    if (index < 0) {
        Log::Error("NavMesh: no room for another agent (maxAgents " + std::to_string(settings_.maxAgents) + ")");
        return;
    }
    agent.crowdIndex = index;
    agent.position = at;
    ApplyCrowdParams(agent);
}

NavAgentId NavMeshWorld::AddAgent(const glm::vec3& position, const NavAgentParams& params, bool placeNow) {
    const NavAgentId id = nextAgent_++;
    Agent& agent = agents_[id];
    agent.params = params;
    agent.position = position;
    agentOrder_.push_back(id);
    if (placeNow)
        PlaceInCrowd(agent);
    else
        agent.waiting = true;
    return id;
}

void NavMeshWorld::PlaceWaitingAgents() {
    for (NavAgentId id : agentOrder_) {
        Agent& agent = agents_.at(id);
        if (agent.waiting) PlaceInCrowd(agent);
    }
}

void NavMeshWorld::RemoveAgent(NavAgentId id) {
    Agent* agent = FindAgent(id);
    if (!agent) return;
    if (agent->crowdIndex >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent->crowdIndex);
    agents_.erase(id);
    agentOrder_.erase(std::find(agentOrder_.begin(), agentOrder_.end(), id));
}

const NavAgentParams& NavMeshWorld::AgentParams(NavAgentId id) const {
    static const NavAgentParams none;
    const Agent* agent = FindAgent(id);
    return agent ? agent->params : none;
}

void NavMeshWorld::SetAgentParams(NavAgentId id, const NavAgentParams& params) {
    Agent* agent = FindAgent(id);
    if (!agent) return;
    agent->params = params;
    ApplyCrowdParams(*agent);
}

bool NavMeshWorld::SetDestination(NavAgentId id, const glm::vec3& target) {
    Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return false;
    const dtQueryFilter* filter =
        impl_->crowd->getFilter(impl_->crowd->getAgent(agent->crowdIndex)->params.queryFilterType);
    dtPolyRef ref = 0;
    glm::vec3 at(0.0f);
    impl_->query->findNearestPoly(Ptr(target), Ptr(settings_.searchExtents), filter, &ref, &at.x);
    if (!ref) return false;
    agent->destination = at;
    agent->hasDestination = true;
    agent->remainingValid = false;
    if (agent->braking) {
        agent->braking = false;
        ApplyCrowdParams(*agent);
    }
    return impl_->crowd->requestMoveTarget(agent->crowdIndex, ref, Ptr(at));
}

void NavMeshWorld::ResetPath(NavAgentId id) {
    Agent* agent = FindAgent(id);
    if (!agent) return;
    agent->hasDestination = false;
    agent->braking = false;
    if (agent->crowdIndex >= 0) {
        impl_->crowd->resetMoveTarget(agent->crowdIndex);
        ApplyCrowdParams(*agent);
    }
}

void NavMeshWorld::SetStopped(NavAgentId id, bool stopped) {
    Agent* agent = FindAgent(id);
    if (!agent || agent->stopped == stopped) return;
    agent->stopped = stopped;
    ApplyCrowdParams(*agent);
}

bool NavMeshWorld::Warp(NavAgentId id, const glm::vec3& position) {
    Agent* agent = FindAgent(id);
    if (!agent || !impl_->crowd) return false;
    if (agent->crowdIndex >= 0) impl_->crowd->removeAgent(agent->crowdIndex);
    agent->position = position;
    PlaceInCrowd(*agent);
    return agent->crowdIndex >= 0;
}

void NavMeshWorld::SetAgentRotation(NavAgentId id, const glm::quat& rotation) {
    if (Agent* agent = FindAgent(id)) agent->rotation = glm::normalize(rotation);
}

float NavMeshWorld::PathRemaining(const Agent& agent) const {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex);
    const int count = ag->corridor.getPathCount();
    if (count == 0) return 0.0f;
    int corners = 0;
    impl_->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), count,
                                   impl_->corners.data(), nullptr, nullptr, &corners, kMaxCorners);
    float total = 0.0f;
    glm::vec3 from = Vec(ag->npos);
    for (int i = 0; i < corners; ++i) {
        const glm::vec3 c = Vec(&impl_->corners[std::size_t(i) * 3]);
        total += glm::distance(from, c);
        from = c;
    }
    return total;
}

void NavMeshWorld::Update(float dt) {
    if (!impl_->crowd || !(dt > 0.0f)) return;
    dtCrowd& crowd = *impl_->crowd;
    // An agent inside its stopping distance brakes; the straight line is a
    // cheap lower bound of the path, so most frames skip the path walk.
    //
    // Avoidance steers only agents with neighbours: the sampler also keeps an
    // agent a radius off the mesh's edges, which the build has already shrunk
    // by that radius, so alone it would stop short of walls and destinations.
    for (NavAgentId id : agentOrder_) {
        Agent& agent = agents_.at(id);
        agent.remainingValid = false;
        if (agent.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(agent.crowdIndex);
        const bool avoid =
            agent.params.obstacleAvoidance != ObstacleAvoidanceType::NoObstacleAvoidance && ag->nneis > 0;
        if (avoid != agent.avoiding) {
            agent.avoiding = avoid;
            ApplyCrowdParams(agent);
        }
        if (!agent.hasDestination || agent.braking || agent.params.stoppingDistance <= 0.0f) continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        if (glm::distance(Vec(ag->npos), agent.destination) > agent.params.stoppingDistance) continue;
        if (PathRemaining(agent) <= agent.params.stoppingDistance) {
            agent.braking = true;
            ApplyCrowdParams(agent);
        }
    }
    crowd.update(dt, nullptr);
    for (NavAgentId id : agentOrder_) {
        Agent& agent = agents_.at(id);
        if (agent.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(agent.crowdIndex);
        agent.position = Vec(ag->npos);
        // Turn toward the way it is going, no faster than its angular speed.
        const glm::vec3 heading(ag->vel[0], 0.0f, ag->vel[2]);
        if (glm::dot(heading, heading) > 1e-4f) {
            const glm::vec3 forward = agent.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
            const float current = std::atan2(forward.x, forward.z);
            const float wanted = std::atan2(heading.x, heading.z);
            float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
            const float maxTurn = glm::radians(agent.params.angularSpeed) * dt;
            delta = std::clamp(delta, -maxTurn, maxTurn);
            agent.rotation = glm::angleAxis(current + delta, glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
}

glm::vec3 NavMeshWorld::AgentPosition(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent ? agent->position : glm::vec3(0.0f);
}

glm::quat NavMeshWorld::AgentRotation(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent ? agent->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 NavMeshWorld::AgentVelocity(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return glm::vec3(0.0f);
    return Vec(impl_->crowd->getAgent(agent->crowdIndex)->vel);
}

glm::vec3 NavMeshWorld::AgentDesiredVelocity(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return glm::vec3(0.0f);
    return Vec(impl_->crowd->getAgent(agent->crowdIndex)->dvel);
}

glm::vec3 NavMeshWorld::Destination(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent) return glm::vec3(0.0f);
    return agent->hasDestination ? agent->destination : agent->position;
}

glm::vec3 NavMeshWorld::SteeringTarget(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return agent ? agent->position : glm::vec3(0.0f);
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    return ag->ncorners > 0 ? Vec(ag->cornerVerts) : agent->position;
}

bool NavMeshWorld::PathPending(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return false;
    const unsigned char state = impl_->crowd->getAgent(agent->crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshWorld::HasPath(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
}

bool NavMeshWorld::IsStopped(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent && agent->stopped;
}

bool NavMeshWorld::IsOnNavMesh(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent && agent->crowdIndex >= 0 &&
           impl_->crowd->getAgent(agent->crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

NavMeshPathStatus NavMeshWorld::PathStatus(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshWorld::RemainingDistance(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return 0.0f;
    if (PathPending(id)) return kInf;
    if (!agent->remainingValid) {
        agent->remaining = PathRemaining(*agent);
        agent->remainingValid = true;
    }
    return agent->remaining;
}

NavMeshPath NavMeshWorld::AgentPath(NavAgentId id) const {
    NavMeshPath path;
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !HasPath(id)) return path;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    int corners = 0;
    impl_->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                   ag->corridor.getPathCount(), impl_->corners.data(), nullptr, nullptr, &corners,
                                   kMaxCorners);
    std::vector<glm::vec3> out(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) out[i] = Vec(&impl_->corners[std::size_t(i) * 3]);
    path.Set(std::move(out), PathStatus(id));
    return path;
}

}  // namespace engine
