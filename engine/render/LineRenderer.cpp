/*
 * Holds a line's points, widths and colours and answers questions about them. The single-point
 * calls check the index and log an error instead of failing, and WorldPosition builds on
 * GetPosition, so it shares that check.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::Bind(ClassBuilder<LineRenderer>& b) {
    b.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

// One key of either kind is enough for the gradient to replace startColor and endColor entirely.
// With alpha keys alone the line is therefore white, whatever those two hold.
Color LineRenderer::ColorAt(float t) const {
    if (!colorGradient.colorKeys.empty() || !colorGradient.alphaKeys.empty()) return colorGradient.Evaluate(t);
    return Color::Lerp(startColor, endColor, t);
}

void LineRenderer::SetPositionCount(int count) {
    // Shrinking drops points from the end; growing leaves the existing ones as they are.
    positions.resize(count > 0 ? std::size_t(count) : 0u, glm::vec3(0.0f));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer: point " + std::to_string(index) + " is outside a line of " +
                       std::to_string(PositionCount()) + " points",
                   this);
        return glm::vec3(0.0f);
    }
    return positions[std::size_t(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer: point " + std::to_string(index) + " is outside a line of " +
                       std::to_string(PositionCount()) + " points",
                   this);
        // A bad index leaves the line unchanged: it never grows to fit, so the count has to be set
        // first.
        return;
    }
    positions[std::size_t(index)] = position;
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) {
    positions.assign(points.begin(), points.end());  // keeps the capacity it has
}

int LineRenderer::GetPositions(std::vector<glm::vec3>& out) const {
    out.assign(positions.begin(), positions.end());
    return PositionCount();
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    const glm::vec3 p = GetPosition(index);
    // For a bad index p is zero, which in local space still goes through the transform.
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

}  // namespace engine
