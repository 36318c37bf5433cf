#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

// How the scene's navigation mesh is built: the size of the agents it is made
// for and the grain of the voxels. Without one the defaults hold. Building
// again (BuildNavMesh) takes every walkable source of the loaded scenes.
//
// Scene data: the fields of NavMeshBuildSettings, held as the surface's own
// public members.
class NavMeshSurface final : public Component, public NavMeshBuildSettings {
    ENGINE_COMPONENT(NavMeshSurface, Component)

public:
    static void Bind(ClassBuilder<NavMeshSurface>& b);

    bool BuildNavMesh();
    const NavMeshBuildSettings& Settings() const { return *this; }
};

}  // namespace engine
