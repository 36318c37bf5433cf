/*
 * Copies the positions of the listed transforms into a line renderer each frame, one vertex per
 * entry in list order. UpdateLine falls back on the renderer of its own object whenever
 * lineRenderer refers to nothing.
 */
#include "game/blocks/PointsToLineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void PointsToLineRenderer::Bind(engine::ClassBuilder<PointsToLineRenderer>& b) {
    b.RunInEditMode()
        .Field("points", &PointsToLineRenderer::points)
        .Field("lineRenderer", &PointsToLineRenderer::lineRenderer);
}

void PointsToLineRenderer::Awake() {
    // Only its own object is looked at, even when lineRenderer names one elsewhere.
    if (!GetComponent<engine::LineRenderer>()) gameObject()->AddComponent<engine::LineRenderer>();
}

void PointsToLineRenderer::Update() {
    UpdateLine();
}

void PointsToLineRenderer::Report(const std::string& fault) {
    if (fault == reported_) return;
    reported_ = fault;
    engine::Log::Error(fault, this);
}

void PointsToLineRenderer::UpdateLine() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return Report("PointsToLineRenderer: no line renderer to draw with");
    // The count comes first so that each index set below exists; an empty list leaves a line with
    // no vertices.
    line->SetPositionCount(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Transform* point = points[i].Get();
        // The points after it keep what they had.
        if (!point) return Report("PointsToLineRenderer: point " + std::to_string(i) + " is missing");
        line->SetPosition(static_cast<int>(i), point->Position());
    }
    // Reached only when every point was found, so a fault that comes back later is written again.
    reported_.clear();
}
