/*
 * Converts points between world, viewport and pixel space and casts rays, all from the view's half
 * extents. The viewport methods do the maths in the camera's own space; the screen methods only
 * scale x and y by the pixel size before or after calling them. WorldToViewportPoint and
 * ViewportToWorldPoint are inverses and must change together, or a round trip no longer returns
 * its starting point.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace engine {

void Camera::Bind(ClassBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
}

// Takes the first match in AllCameras order, so of two tagged cameras the earlier one wins.
Camera* Camera::Main() {
    for (Camera* c : AllCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->Enabled()) out.push_back(c);
    return out;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}
float Camera::Aspect() const {
    int h = PixelHeight();
    // A screen of height 0 counts as square instead of dividing by zero.
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::vec2 Camera::HalfExtentsAtUnitDistance() const {
    // The field of view is vertical, so its half angle gives the height and the aspect gives the
    // width: 60 degrees yields tan(30) = 0.577, and at 1920 x 1080 a half width of about 1.026.
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
    const Transform* t = transform();
    // Undoes position and rotation only; the transform's scale plays no part.
    glm::vec3 local = glm::inverse(t->Rotation()) * (worldPoint - t->Position());
    glm::vec2 half = HalfExtentsAtUnitDistance();
    float z = local.z;
    float scale = 1.0f;
    if (!orthographic) {
        // A point in the camera's own plane has no projection; keep the
        // numbers finite rather than dividing by zero.
        float d = std::fabs(z) < 1e-7f ? (z < 0.0f ? -1e-7f : 1e-7f) : z;
        scale = 1.0f / d;
    }
    // At 60 degrees a point 5.77 up and 10 ahead gives y = 0.5 + 0.5 * 5.77 * 0.1 / 0.577 = 1, the
    // top edge. Behind a perspective camera the scale is negative and mirrors x and y, so callers
    // need to look at z too.
    return {0.5f + 0.5f * local.x * scale / half.x, 0.5f + 0.5f * local.y * scale / half.y, z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    glm::vec3 v = WorldToViewportPoint(worldPoint);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
    const Transform* t = transform();
    glm::vec2 half = HalfExtentsAtUnitDistance();
    // The perspective view widens with distance, so z = 0 puts every x and y at the camera's
    // position.
    float spread = orthographic ? 1.0f : viewportPoint.z;
    glm::vec3 local{(viewportPoint.x * 2.0f - 1.0f) * half.x * spread,
                    (viewportPoint.y * 2.0f - 1.0f) * half.y * spread, viewportPoint.z};
    return t->Position() + t->Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    return ViewportToWorldPoint({screenPoint.x / static_cast<float>(PixelWidth()),
                                 screenPoint.y / static_cast<float>(PixelHeight()), screenPoint.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewportPoint) const {
    const Transform* t = transform();
    glm::quat rot = t->Rotation();
    glm::vec2 half = HalfExtentsAtUnitDistance();
    float nx = viewportPoint.x * 2.0f - 1.0f;
    float ny = viewportPoint.y * 2.0f - 1.0f;
    Ray ray;
    if (orthographic) {
        ray.origin = t->Position() + rot * glm::vec3(nx * half.x, ny * half.y, nearClipPlane);
        ray.direction = Vec3::Normalized(rot * glm::vec3(0.0f, 0.0f, 1.0f));
    } else {
        glm::vec3 through{nx * half.x, ny * half.y, 1.0f};
        // `through` has z = 1, so multiplying by the near distance lands exactly on the near
        // plane; normalising it first would fall short away from the centre.
        ray.origin = t->Position() + rot * (through * nearClipPlane);
        ray.direction = Vec3::Normalized(rot * through);
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    return ViewportPointToRay(
        {screenPoint.x / static_cast<float>(PixelWidth()), screenPoint.y / static_cast<float>(PixelHeight()), 0.0f});
}

}  // namespace engine
