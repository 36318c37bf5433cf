#include "game/story/PathDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

#include <algorithm>

void PathDrawer::Bind(engine::ClassBuilder<PathDrawer>& b) {
    // Authors see the line while they place the drawer and its target.
    b.RunInEditMode()
        .Field("UpdateDelay", &PathDrawer::UpdateDelay)
        .Field("lineRenderer", &PathDrawer::lineRenderer)
        .Field("target", &PathDrawer::target);
}

void PathDrawer::OnEnable() {
    elapsed = 0.0f;
    lineRenderer = GetComponent<engine::LineRenderer>();
    if (!lineRenderer) engine::Log::Error("PathDrawer: no LineRenderer on its object; no path is drawn", this);
    // A fresh path for this activation, in the storage of the last one.
    path.ClearCorners();
}

void PathDrawer::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!target) {
        if (line) line->SetPositionCount(0);
        return;
    }
    elapsed += engine::Time::DeltaTime();
    // A delay of 0 or less means every frame, and the timer never goes below 0.
    const float delay = std::max(UpdateDelay, 0.0f);
    if (!(elapsed > delay)) return;
    // Only one recompute however long the frame: no backlog of them either.
    elapsed = delay > 0.0f ? std::min(elapsed - delay, delay) : 0.0f;
    engine::NavMesh::CalculatePath(transform()->Position(), target->Position(), engine::NavMesh::AllAreas, path);
    if (!line) return;
    // A partial path ends at the edge of the drawer's own floor and would
    // lead the player nowhere: only a path that reaches the target is drawn.
    if (path.Status() == engine::NavMeshPathStatus::PathComplete)
        line->SetPositions(path.Corners());
    else
        line->SetPositionCount(0);
}
