#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/render/LineRenderer.h"

// Draws the navigation path from its own position to the current target as
// a line on its own object, recomputed every UpdateDelay seconds of game
// time (never more than once a frame), also while the scene is edited. The
// line stays empty unless the mesh connects the drawer with the target. The
// active state of its object is whether the path is shown. One per play
// scene, reached through the hub.
class PathDrawer : public engine::Component {
    ENGINE_COMPONENT(PathDrawer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PathDrawer>& b);

    float Elapsed() const { return elapsed; }
    const engine::NavMeshPath& Path() const { return path; }

    float UpdateDelay = 1.0f;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> target;  // none draws no line

protected:
    void OnEnable() override;
    void Update() override;

private:
    float elapsed = 0.0f;
    // One path for every computation: its corner storage is kept, so a
    // recompute allocates nothing once the path has had its longest route.
    engine::NavMeshPath path;
};
