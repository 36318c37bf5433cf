#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

// How the scene's navigation mesh is built: the size of the agents it is made
// for and the grain of the voxels. Without one the defaults hold. Building
// again (BuildNavMesh) takes every walkable source of the loaded scenes.
//
// Scene data: "agentRadius", "agentHeight", "maxSlope" (degrees), "stepHeight",
// "cellSize", "cellHeight", "minRegionArea" (square metres), "tileSize" (voxels).
class NavMeshSurface final : public Component {
    ENGINE_COMPONENT(NavMeshSurface, Component)

public:
    static void Bind(ClassBuilder<NavMeshSurface>& b);

    bool BuildNavMesh();
    NavMeshBuildSettings Settings() const;

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
    float cellSize = 0.1667f;
    float cellHeight = 0.125f;
    float minRegionArea = 2.0f;
    int tileSize = 128;
};

}  // namespace engine
