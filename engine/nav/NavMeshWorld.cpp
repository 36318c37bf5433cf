// The navigation world itself and the mesh: the voxel build of the tiles, and
// their export and checked import (baked meshes).
#include "engine/nav/NavMeshWorldInternal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine {

using namespace nav_internal;

void NavMeshWorld::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

// Every area starts at cost 1 except jump at 2, so a path through a jump area counts as twice its
// length.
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
        // Tile slots without a header are empty and add nothing.
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// Agents stay registered but lose their place in the crowd, which FinishMesh gives back over the
// next mesh. The crowd and the query point into the mesh, so they go first.
void NavMeshWorld::Clear() {
    for (auto& [id, agent] : agents_) agent.crowdIndex = -1;
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
}

void NavMeshWorld::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= kNavAreaCount) return;
    // The small positive floor keeps a zero or negative cost from making ground free or worth a
    // detour.
    areaCosts_[area] = std::max(cost, 1e-3f);
    if (!impl_->crowd) return;
    // The crowd holds its own filter for each mask in use, so a new cost reaches agents already on
    // the mesh only when every slot is rewritten.
    for (int slot = 0; slot < int(filterMasks_.size()); ++slot) {
        *impl_->crowd->getEditableFilter(slot) = impl_->Filter(filterMasks_[slot], areaCosts_);
    }
}

float NavMeshWorld::AreaCost(int area) const {
    return area >= 0 && area < kNavAreaCount ? areaCosts_[area] : 1.0f;
}

namespace {

// Everything the voxel build of one tile needs; the heap parts free themselves.
struct TileBuild {
    // All start null because BuildTile can return after any step, and the destructor then frees
    // parts that were never allocated; Recast's free functions accept null.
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

    // One area is stored per triangle, so the areas count the triangles.
    int TriangleCount() const { return int(areas.size()); }
    // Points at the x, y, z of one corner: triangle 2, corner 1 reads tris[7], and three times
    // that is the place in verts.
    const float* Vertex(int triangle, int corner) const {
        return &verts[std::size_t(tris[std::size_t(triangle) * 3 + std::size_t(corner)]) * 3];
    }
};

// Obstacles and slopes too steep to walk are solid but carry no mesh.
BuildGeometry GatherGeometry(const std::vector<NavMeshBuildSource>& sources, float maxSlopeDegrees) {
    BuildGeometry g;
    // A face is level enough when the upward part of its unit normal reaches this cosine. At 45
    // degrees the limit is about 0.707: a 30 degree ramp has 0.866 and passes, a 60 degree one has
    // 0.5 and does not.
    const float walkableCos = std::cos(glm::radians(std::clamp(maxSlopeDegrees, 0.0f, 90.0f)));
    for (const NavMeshBuildSource& src : sources) {
        // Each source numbers its vertices from zero, so its indices are shifted past the vertices
        // of the sources before it.
        const int base = int(g.verts.size() / 3);
        for (const glm::vec3& v : src.vertices) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
        // Indices left over after the last whole triangle are ignored.
        for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const std::uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            // A bad index drops only its own triangle, before any vertex is read through it.
            if (a >= src.vertices.size() || b >= src.vertices.size() || c >= src.vertices.size()) continue;
            const glm::vec3 n = glm::cross(src.vertices[b] - src.vertices[a], src.vertices[c] - src.vertices[a]);
            const float len = glm::length(n);
            // A triangle without area has no direction to judge and would divide by zero below.
            if (len <= 0.0f) continue;
            g.tris.insert(g.tris.end(), {base + int(a), base + int(b), base + int(c)});
            // Either winding counts: only how level the face is matters.
            const bool level = std::abs(n.y) / len >= walkableCos;
            // Pushed together with the three indices, so areas and tris stay in step. A triangle
            // with the null area is still rasterised, which is what makes it solid.
            g.areas.push_back(level ? RecastArea(src.area) : RC_NULL_AREA);
        }
    }
    // Without triangles the bounds stay zero; Build checks for this before it uses them.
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

// Build counts only Built tiles. Empty and Failed ones both leave a gap in the mesh and let the
// remaining tiles go on.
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
    // The box is wider than the tile by the border on every side, so erosion and regions near an
    // edge see the ground beyond it and neighbouring tiles meet. With 128 voxels a tile and a
    // border of 6, tile 1 covers voxels 122 to 262.
    tc.bmin[0] = g.bmin[0] + float(tx * cfg.tileSize - cfg.borderSize) * cs;
    tc.bmin[1] = cfg.bmin[1];
    tc.bmin[2] = g.bmin[2] + float(ty * cfg.tileSize - cfg.borderSize) * cs;
    tc.bmax[0] = g.bmin[0] + float((tx + 1) * cfg.tileSize + cfg.borderSize) * cs;
    tc.bmax[1] = cfg.bmax[1];
    tc.bmax[2] = g.bmin[2] + float((ty + 1) * cfg.tileSize + cfg.borderSize) * cs;

    // Owns every intermediate result, so each return below frees whatever was made so far.
    TileBuild b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, tc.width, tc.height, tc.bmin, tc.bmax, cs, ch))
        return TileFailed(tx, ty, "making the heightfield");
    bool any = false;
    for (int t = 0; t < g.TriangleCount(); ++t) {
        // Strict comparisons keep a triangle that only touches the widened box.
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
    // No triangle reached this tile, so the remaining steps are spared.
    if (!any) return TileOutcome::Empty;
    // The order matters: the first filter can make spans walkable again, such as low kerbs within
    // the climb limit, while the next two only take walkability away, at ledges and where headroom
    // is too low.
    rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    if (!b.compact || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *b.solid, *b.compact))
        return TileFailed(tx, ty, "making the compact heightfield");
    // Shrinks the walkable area by the agent's radius, so that paths can treat the agent as a
    // point and still clear the walls.
    if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *b.compact))
        return TileFailed(tx, ty, "eroding the walkable area");
    // The region step grows its regions from this field, so it has to be built first and after the
    // erosion.
    if (!rcBuildDistanceField(&ctx, *b.compact)) return TileFailed(tx, ty, "making the distance field");
    if (!rcBuildRegions(&ctx, *b.compact, tc.borderSize, tc.minRegionArea, tc.mergeRegionArea))
        return TileFailed(tx, ty, "making the regions");
    b.contours = rcAllocContourSet();
    if (!b.contours || !rcBuildContours(&ctx, *b.compact, tc.maxSimplificationError, tc.maxEdgeLen, *b.contours))
        return TileFailed(tx, ty, "tracing the contours");
    // Everything may have been filtered or eroded away, which leaves nothing to make polygons
    // from.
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
    // Polygon corners are 16-bit indices and 0xffff marks an unused corner, so a tile must stay
    // below that many vertices.
    if (b.poly->nverts >= 0xffff) return TileFailed(tx, ty, "fitting the vertices in one tile");
    for (int i = 0; i < b.poly->npolys; ++i) {
        // The flags are what a query filter tests against an area mask, so area 2 becomes flag 4.
        // A polygon with no engine area gets 0, which no mask matches. Sixteen bits of flags are
        // why there are at most 16 areas.
        const int area = EngineArea(b.poly->areas[i]);
        b.poly->flags[i] = area >= 0 ? static_cast<unsigned short>(1u << area) : 0;
    }

    dtNavMeshCreateParams p{};
    // These pointers only borrow from b; dtCreateNavMeshData copies them into one block, which
    // outlives b.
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
    // Metres here, unlike the voxel counts of the same names in the config.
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
    // Detail vertices hold world heights and must be lowered one by one. The polygon vertices are
    // voxel steps from bmin, so lowering the bounds already moved them.
    for (int i = 0; i < b.detail->nverts; ++i) b.detail->verts[i * 3 + 1] -= ch;
    p.cs = cs;
    p.ch = ch;
    // The tree lets nearest-point searches skip most polygons of a tile.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return TileFailed(tx, ty, "making the tile data");
    // With DT_TILE_FREE_DATA the mesh owns the block once the tile is added. When adding fails it
    // is still ours, hence the free below.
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
    // Build divides by both voxel sizes, so their low ends are above zero, unlike those of the
    // agent's sizes.
    b.cellSize = Within(s.cellSize, 0.01f, 100.0f);
    b.cellHeight = Within(s.cellHeight, 0.01f, 100.0f);
    b.minRegionArea = Within(s.minRegionArea, 0.0f, 10000.0f);
    b.tileSize = std::clamp(s.tileSize, 16, 1024);
    return b;
}
// Metres as whole voxels, rounded up or down, within [lo, hi].
int Voxels(float metres, float perVoxel, bool up, int lo, int hi) {
    // Worked out and limited as a double, so the conversion to int cannot overflow: 0.4 m at 0.125
    // m a voxel is 3.2, which gives 3 rounded down and 4 rounded up.
    double v = static_cast<double>(metres) / static_cast<double>(perVoxel);
    v = up ? std::ceil(v) : std::floor(v);
    return v >= lo ? (v <= hi ? static_cast<int>(v) : hi) : lo;
}
// Voxels a side of the whole grid may have (with 1024-voxel tiles, the most tiles the mesh can address).
constexpr double kMaxGridSide = 65536.0;

}  // namespace

// Replaces the mesh with one voxelised from the sources, tile by tile. The old mesh goes first, so
// after a false return there is none, and the agents wait outside the crowd until a later build or
// import. A single failed tile is logged and does not fail the build.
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
        // Written as a negated test so that a NaN from broken vertices is refused too. With cells
        // of 0.1667 m the limit is a little under 11 km a side.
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
    // Rounded up, so a partly filled last tile counts: 300 voxels in tiles of 128 make 3 tiles.
    const int tw = (gw + tileSize - 1) / tileSize;
    const int th = (gh + tileSize - 1) / tileSize;
    // Tile and polygon numbers share 22 bits of a reference. A grid of 3 by 2 needs 6 tiles,
    // rounded up to 8, so 3 bits go to tiles and 19 to polygons. Tiles stop at 14 bits, which
    // leaves at least 8 for polygons.
    const int tileBits = std::min(int(dtIlog2(dtNextPow2(unsigned(tw * th)))), 14);
    const int polyBits = 22 - tileBits;

    dtNavMeshParams params{};
    // Must be the corner BuildTile measures its tiles from, or the mesh would look for a tile
    // where its polygons are not.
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
    // What the agent needs rounds up and what it can do rounds down, so the voxels never promise
    // more room or climb than the settings allow. The defaults give a height of 16, a climb of 3
    // and a radius of 3.
    cfg.walkableHeight = Voxels(s.agentHeight, ch, true, 0, 1023);
    cfg.walkableClimb = Voxels(s.stepHeight, ch, false, 0, 1023);
    cfg.walkableRadius = Voxels(s.agentRadius, cs, true, 0, 255);
    // Edges along walls are split at about 12 m, given in voxels: 71 at the default cell size.
    cfg.maxEdgeLen = int(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres become cells by dividing by a cell's area: 2 square metres at 0.1667 m a cell
    // is 71 cells.
    cfg.minRegionArea = Voxels(s.minRegionArea, cs * cs, false, 0, 1 << 24);
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = tileSize;
    // The border must hold the whole erosion radius, with 3 voxels to spare. A radius of 3 gives a
    // border of 6, so a tile of 128 is voxelised 140 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = tileSize + cfg.borderSize * 2;
    cfg.height = tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    // The tiles take only the heights from these bounds; BuildTile works out x and z for each
    // tile.
    rcVcopy(cfg.bmin, g.bmin);
    rcVcopy(cfg.bmax, g.bmax);

    int built = 0;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            if (BuildTile(impl_->context, cfg, g, tx, ty, s, *impl_->mesh) == TileOutcome::Built) ++built;
        }
    }
    // A mesh without a single tile is dropped, so HasMesh stays true only for one that can be
    // queried.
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
    // Both callers have already filled the mesh with its tiles. The query and the crowd are made
    // over it, and agents can be placed only once the crowd exists.
    impl_->query.reset(dtAllocNavMeshQuery());
    // At least 64 search nodes, however low the setting is.
    impl_->query->init(impl_->mesh.get(), std::max(settings_.maxSearchNodes, 64));
    // The new crowd starts with filters of its own, so the masks noted for the old one's slots no
    // longer hold.
    filterMasks_.clear();
    impl_->crowd = MakeCrowd(CrowdCapacityFor(int(agents_.size())));
    // Goes by agentOrder_, so the order in the crowd does not hang on how agents_ is stored.
    for (NavAgentId id : agentOrder_) PlaceInCrowd(agents_.at(id));
}

namespace {

// Byte sizes of the parts of a tile's data, in Detour's order.
struct TileLayout {
    // Both CheckTile and ExportTiles find the parts of a tile through these sizes, so they must
    // follow Detour's own layout exactly. The counts must not be negative, since they are widened
    // to unsigned here.
    std::uint64_t header, verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh;
    explicit TileLayout(const dtMeshHeader& h) {
        // Rounds up to a multiple of 4, as Detour pads each part: 13 bytes take 16.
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

// Finite and near enough that Detour can measure between any two points.
bool FiniteNear(const float* v, std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i)
        if (!Measurable(v[i])) return false;
    return true;
}

// The faults Detour does not look for itself: it trusts a tile's counts and
// indices, so a wrong one reads or writes past the data.
std::string CheckTile(const std::vector<unsigned char>& data, const NavMeshTiles& grid) {
    // The header must be there in full before any of its fields is read.
    if (data.size() < sizeof(dtMeshHeader)) return "shorter than a tile header";
    // Read as Detour reads it: a vector's bytes start aligned for any type.
    const unsigned char* base = data.data();
    const auto& h = *reinterpret_cast<const dtMeshHeader*>(base);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not tile data of this mesh version";
    // Checked before the layout is computed: a negative count would turn huge when widened, and
    // this ceiling keeps the sums far from overflowing.
    constexpr int kMostCount = 1 << 22;
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                      h.bvNodeCount}) {
        if (count < 0 || count > kMostCount) return "a count out of range";
    }
    // A polygon's number must fit the bits the grid leaves for it in a reference.
    if (h.polyCount < 1 || h.polyCount > grid.maxPolys) return "a polygon count out of range";
    // Adding a tile strings its links into a free list and writes to the last one, so there must
    // be at least one.
    if (h.maxLinkCount < 1) return "no room for links";
    if (h.vertCount > 0xffff) return "more vertices than a polygon can index";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh connections, which bakes never make";
    if (h.layer != 0 || h.x < 0 || h.y < 0 || h.x > 0xffff || h.y > 0xffff) return "a tile position out of range";
    if (h.detailMeshCount != h.polyCount) return "a detail mesh count other than the polygon count";
    const TileLayout layout(h);
    // An exact match means that every part the pointers below step to lies inside the data.
    if (layout.Total() != data.size()) return "a size other than its counts make";
    if (!std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        !FiniteNear(h.bmin, 3) || !FiniteNear(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) || !(h.bvQuantFactor > 0.0f)) {
        return "a bound or setting that is not a finite number";
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The bounding-volume search turns a point inside the bounds into 16-bit steps.
        const double span = double(h.bmax[axis]) - double(h.bmin[axis]);
        // At 6 steps a metre, a span of 100 m makes 601 and passes, while 11000 m makes 66001 and
        // is refused.
        if (!(span >= 0.0) || span * double(h.bvQuantFactor) + 1.0 >= 65535.0) return "bounds too wide to search";
    }
    const unsigned char* at = base + layout.header;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += layout.verts;
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    // The links are stepped over unread, because adding the tile makes them anew.
    at += layout.polys + layout.links;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += layout.detailMeshes;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += layout.detailVerts;
    const unsigned char* detailTris = at;
    at += layout.detailTris;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(at);
    if (!FiniteNear(verts, 3 * std::uint64_t(h.vertCount)) || !FiniteNear(detailVerts, 3 * std::uint64_t(h.detailVertCount)))
        return "a vertex that is not a finite number";
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.getType() != DT_POLYTYPE_GROUND) return "a polygon that is not ground";
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return "a polygon with a bad corner count";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return "a polygon corner past the vertices";
            // An edge holds 0 for no neighbour, a polygon's number plus one for a neighbour in
            // this tile, or the link bit with a side for one in the next tile. That is why a value
            // equal to the polygon count is still valid below.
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
        // Added in 64 bits, so a huge base cannot wrap round to a small sum and pass.
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount)) {
            return "a detail mesh past the detail data";
        }
        for (std::uint64_t t = d.triBase; t < std::uint64_t(d.triBase) + d.triCount; ++t) {
            // Four bytes a triangle, the first three its corners. Numbers below the polygon's
            // corner count mean those corners and the rest its own detail vertices: with 5
            // corners, 6 is the second detail vertex.
            const unsigned char* corner = detailTris + t * 4;
            for (int k = 0; k < 3; ++k)
                if (corner[k] >= p.vertCount + d.vertCount) return "a detail triangle corner past its vertices";
            // A triangle with a repeated corner has no edge the nearest-point search measures.
            if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2])
                return "a detail triangle with a repeated corner";
        }
    }
    for (int n = 0; n < h.bvNodeCount; ++n) {
        // A leaf holds a polygon number; a negative value says how many nodes to skip. In a tree
        // of 10, node 4 may hold -6, which lands just past the end, but not -7. The lowest int is
        // refused because it cannot be negated.
        const int i = nodes[n].i;
        if (i >= 0 ? i >= h.polyCount : (i == std::numeric_limits<int>::min() || n - std::int64_t(i) > h.bvNodeCount))
            return "a bounding-volume node past the tree";
    }
    return {};
}

}  // namespace

// Returns an empty string when the tiles can be added, or else the first fault found. The grid is
// checked first because each tile is then measured against its polygon limit.
std::string NavMeshWorld::CheckTiles(const NavMeshTiles& t) {
    if (!std::isfinite(t.origin[0]) || !std::isfinite(t.origin[1]) || !std::isfinite(t.origin[2]) ||
        !std::isfinite(t.tileWidth) || !std::isfinite(t.tileHeight) || !(t.tileWidth > 0.0f) ||
        !(t.tileHeight > 0.0f)) {
        return "the tile grid's origin or tile size is not a finite positive number";
    }
    // As Build sizes them: tile and polygon numbers share 22 bits of a reference.
    if (t.maxTiles < 1 || t.maxPolys < 1 || t.maxTiles > (1 << 14) || (t.maxTiles & (t.maxTiles - 1)) ||
        (t.maxPolys & (t.maxPolys - 1)) || std::int64_t(t.maxTiles) * t.maxPolys > (std::int64_t(1) << 22)) {
        // A power of two shares no bit with the number below it: 8 and 7 give 0, while 6 and 5
        // give 4 and are refused.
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

// Copies the grid and every filled tile out of the mesh in the form ImportTiles takes. Without a
// mesh the result has no tiles, which CheckTiles refuses.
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
        // A copy, because the mesh keeps owning its block and the clearing below must not touch
        // the live tile.
        std::vector<unsigned char> data(tile->data, tile->data + tile->dataSize);
        // Links are the mesh's own bookkeeping, made again when a tile is
        // added; cleared, a tile's data is what the bake made of it alone.
        const TileLayout layout(*tile->header);
        std::fill_n(data.begin() + std::ptrdiff_t(layout.header + layout.verts + layout.polys),
                    std::ptrdiff_t(layout.links), static_cast<unsigned char>(0));
        // Each polygon also holds the index of its first link, which is cleared along with the
        // links; adding the tile sets it again before it is followed.
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const std::size_t at = std::size_t(layout.header + layout.verts) + std::size_t(j) * sizeof(dtPoly) +
                                   offsetof(dtPoly, firstLink);
            std::fill_n(data.begin() + std::ptrdiff_t(at), sizeof(unsigned int), static_cast<unsigned char>(0));
        }
        out.tiles.push_back(std::move(data));
    }
    return out;
}

// Makes the mesh from exported tiles without voxelising. The old mesh is cleared even before the
// tiles are checked, so a refused import leaves none, with the reason in error; on success error
// is empty.
bool NavMeshWorld::ImportTiles(const NavMeshTiles& tiles, const NavMeshBuildSettings& settings, std::string& error) {
    Clear();
    error = CheckTiles(tiles);
    if (!error.empty()) return false;
    // Only kept as a record of the bake; the tiles already carry their own sizes and are not
    // changed by it.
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
        // The mesh will free each tile with dtFree, so the bytes must come from dtAlloc and cannot
        // stay in the caller's vector.
        auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
        if (!copy) {
            error = "no memory for tile " + std::to_string(i);
            impl_->mesh.reset();
            return false;
        }
        std::memcpy(copy, data.data(), data.size());
        // A tile that was not added is still ours to free. Resetting the mesh then frees the tiles
        // added before it, so a half-filled mesh never remains.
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

}  // namespace engine
