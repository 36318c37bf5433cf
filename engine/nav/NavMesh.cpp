/*
 * Static front for the current world's navigation: each query or cost call looks the world up anew
 * through NavMeshSystem::Current and passes its arguments on. Only the area names are answered
 * here, without a world.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSystem.h"

namespace engine {

// Overwrites hit on failure too, so nothing the caller had in it survives.
bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshSystem::Current().Navigation().SamplePosition(sourcePosition, maxDistance, areaMask);
    return hit.hit;
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) {
    return NavMeshSystem::Current().Navigation().CalculatePath(source, target, areaMask, path);
}

int NavMesh::GetAreaFromName(const std::string& name) {
    if (name == "Walkable") return kNavAreaWalkable;
    if (name == "Not Walkable") return kNavAreaNotWalkable;
    if (name == "Jump") return kNavAreaJump;
    return -1;
}

void NavMesh::SetAreaCost(int area, float cost) {
    NavMeshSystem::Current().Navigation().SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
    return NavMeshSystem::Current().Navigation().AreaCost(area);
}

}  // namespace engine
