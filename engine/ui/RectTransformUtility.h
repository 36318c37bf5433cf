#pragma once

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine {

// Conversions between screen pixels and rect transforms. The camera is the
// one the rectangle's canvas is seen through; none for an overlay canvas,
// whose world positions are screen pixels.
struct RectTransformUtility {
    // The point of the rectangle's plane under a screen point, in the
    // rectangle's own space (pivot at the origin). False when the plane
    // cannot be reached (edge-on, or behind the camera).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    static bool RectangleContainsScreenPoint(RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
};

}  // namespace engine
