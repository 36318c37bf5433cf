/*
 * Turns screen points into points on a rectangle's plane by casting a ray at it. The world-space
 * test does the work; the local-space one moves its result through the inverse transform, and the
 * containment test checks that local point against the rectangle. A failure at the first step
 * passes up through both as false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, const glm::vec2& screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
    // The plane below is read from the transform, so pending layout must be written to it first.
    rect.Sync();
    Transform* t = rect.transform();
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay({screenPoint, 0.0f});
    } else {
        ray.origin = {screenPoint, 0.0f};
        ray.direction = {0.0f, 0.0f, 1.0f};
    }
    glm::vec3 normal = t->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    float denom = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    // For an unrotated rectangle at z = 5 and a ray starting at z = 0 along +z, this is 5 / 1 = 5.
    float distance = glm::dot(t->Position() - ray.origin, normal) / denom;
    // An overlay point is a line through the screen; a camera's ray only looks ahead.
    if (camera && distance < 0.0f) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, const glm::vec2& screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.transform()->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, const glm::vec2& screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    // The && matters: local is left unset when the conversion fails.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint) {
    return camera ? glm::vec2(camera->WorldToScreenPoint(worldPoint)) : glm::vec2(worldPoint);
}

}  // namespace engine
