#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void TrailRenderer::Bind(ClassBuilder<TrailRenderer>& b) {
    b.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor);
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("TrailRenderer: point " + std::to_string(index) + " is outside a trail of " +
                       std::to_string(PositionCount()) + " points",
                   this);
        return glm::vec3(0.0f);
    }
    return points_[std::size_t(index)].position;
}

void TrailRenderer::Clear() {
    points_.clear();
}

void TrailRenderer::OnDisable() {
    // A trail switched off is not drawn; switched on again it starts afresh
    // rather than bridging the gap with one long segment.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = gameObject()->GetWorld()->TimeData().time;
    // Points age out from the old end; they were laid in time order.
    const auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born < double(time); });
    points_.erase(points_.begin(), alive);
    if (!emitting || !(time > 0.0f)) return;
    const glm::vec3 here = transform()->Position();
    if (!points_.empty()) {
        const glm::vec3 step = here - points_.back().position;
        if (glm::dot(step, step) < minVertexDistance * minVertexDistance) return;
    }
    points_.push_back({here, now});
}

}  // namespace engine
