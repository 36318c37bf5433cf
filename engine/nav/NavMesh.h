#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

// Queries of the current world's navigation mesh.
class NavMesh {
public:
    static constexpr int AllAreas = kNavAllAreas;

    // The mesh point nearest sourcePosition within maxDistance on the areas of
    // areaMask; on failure false, and hit.hit false with a position of infinities.
    static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);
    // "Walkable" 0, "Not Walkable" 1, "Jump" 2; -1 for any other name.
    static int GetAreaFromName(const std::string& name);
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
};

}  // namespace engine
