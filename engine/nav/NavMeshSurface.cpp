/*
 * Exposes the build settings as the component's own fields and passes a rebuild on to the world's
 * navigation system, returning false when there is no world.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshSurface::Bind(ClassBuilder<NavMeshSurface>& b) {
    NavMeshBuildSettings::Fields([&b](const char* name, auto member) { b.Field(name, member); });
    b.Handler("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

bool NavMeshSurface::BuildNavMesh() {
    World* w = gameObject()->GetWorld();
    return w && NavMeshSystem::Of(*w).Rebuild();
}

}  // namespace engine
