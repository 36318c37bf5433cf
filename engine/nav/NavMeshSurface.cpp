#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshSurface::Bind(ClassBuilder<NavMeshSurface>& b) {
    b.Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("stepHeight", &NavMeshSurface::stepHeight)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("minRegionArea", &NavMeshSurface::minRegionArea)
        .Field("tileSize", &NavMeshSurface::tileSize)
        .Handler("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

NavMeshBuildSettings NavMeshSurface::Settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxSlope = maxSlope;
    s.stepHeight = stepHeight;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.minRegionArea = minRegionArea;
    s.tileSize = tileSize;
    return s;
}

bool NavMeshSurface::BuildNavMesh() {
    World* w = gameObject()->GetWorld();
    return w && NavMeshSystem::Of(*w).Rebuild();
}

}  // namespace engine
