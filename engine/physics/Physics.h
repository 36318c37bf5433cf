#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Mathf.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or sphere cast.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the surface hit, facing the caster
    float distance = 0.0f;   // metres from the cast's origin
    engine::Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    // The hit body's transform, or the collider's without one.
    Transform* transform() const;
};

// Queries and settings of the current world's physics. Queries see the scene
// as it stands when they are made (moved transforms included). A ray or cast
// that starts inside a collider does not report it.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << kIgnoreRaycastLayer;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Takes over moved transforms and changed colliders now rather than at the next step.
    static void SyncTransforms();
};

}  // namespace engine
