// Questions asked of the mesh: the nearest point on it, and a path over it.
#include "engine/nav/NavMeshWorldInternal.h"

#include <glm/geometric.hpp>

namespace engine {

using namespace nav_internal;

// Returns a miss unless every check passes. Writing the test as !(maxDistance >= 0) rejects NaN as
// well as negative distances.
NavMeshHit NavMeshWorld::SamplePosition(const glm::vec3& position, float maxDistance, int areaMask) const {
    NavMeshHit hit;
    if (!impl_->query || !(maxDistance >= 0.0f) || !Measurable(maxDistance) || !Measurable(position)) return hit;
    const dtQueryFilter filter = impl_->Filter(areaMask, areaCosts_);
    const glm::vec3 extents(maxDistance);
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    if (dtStatusFailed(impl_->query->findNearestPoly(Ptr(position), Ptr(extents), &filter, &ref, &nearest.x)) || !ref) {
        return hit;
    }
    const float d = glm::distance(nearest, position);
    // The search covers a box, whose corners lie farther off than maxDistance. With a distance of
    // 2, a point offset by 1.5 on both X and Z is in the box but about 2.12 away.
    if (d > maxDistance) return hit;
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.normal = glm::vec3(0.0f, 1.0f, 0.0f);
    hit.distance = d;
    // The mask has one bit per area: area 3 gives 8, and a polygon with no engine area gives 0.
    hit.mask = EngineArea(area) >= 0 ? int(1u << EngineArea(area)) : 0;
    hit.hit = true;
    return hit;
}

// Snaps both ends to the mesh, finds the polygons between them, then reduces these to corners. On
// false the path is left empty and invalid.
bool NavMeshWorld::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                 NavMeshPath& path) const {
    path.ClearCorners();
    if (!impl_->query || !Measurable(source) || !Measurable(target)) return false;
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
    // A route that falls short ends at the point of its last polygon nearest the target, so the
    // corners stay on the mesh.
    if (partial) q.closestPointOnPoly(impl_->polys[count - 1], Ptr(end), &end.x, nullptr);
    int corners = 0;
    q.findStraightPath(Ptr(start), Ptr(end), impl_->polys.data(), count, impl_->corners.data(), nullptr, nullptr,
                       &corners, kMaxCorners);
    path.SetCorners(impl_->corners.data(), corners,
                    partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
    return true;
}

}  // namespace engine
