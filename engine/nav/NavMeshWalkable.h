#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

// Marks its object's colliders (and, with includeChildren, those below it) as
// geometry of the navigation mesh built when a scene loads: ground to walk on
// with area 0 ("Walkable"), obstacles that cut the mesh with area 1 ("Not Walkable").
//
// Scene data: "area" (0 to 15), "includeChildren".
class NavMeshWalkable final : public Component {
    ENGINE_COMPONENT(NavMeshWalkable, Component)

public:
    static void Bind(ClassBuilder<NavMeshWalkable>& b);

    int area = kNavAreaWalkable;
    bool includeChildren = true;

    // Appends its triangles, in world space, one source per collider.
    void CollectSources(std::vector<NavMeshBuildSource>& out) const;

protected:
    // Makes sure the world's navigation is there to build when the scene has loaded.
    void OnEnable() override;
};

}  // namespace engine
