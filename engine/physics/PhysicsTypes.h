#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// Ids of bodies and colliders inside one PhysicsWorld; never reused, 0 is none.
using BodyId = std::uint32_t;
using ColliderId = std::uint32_t;

// How AddForce and AddTorque read their vector.
enum class ForceMode : int {
    Force = 0,           // newtons, spread over the next step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // metres per second, at once, mass ignored
    Acceleration = 5,    // metres per second squared over the next step, mass ignored
};
const char* ForceModeName(ForceMode mode);

// Per-axis freezes in world axes; the values combine as bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
const char* RigidbodyConstraintsName(RigidbodyConstraints constraints);
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) != 0;
}

// Whether a query sees trigger colliders. UseGlobal follows PhysicsWorld::QueriesHitTriggers.
enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };
const char* QueryTriggerInteractionName(QueryTriggerInteraction value);

enum class CollisionDetectionMode : int {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};
const char* CollisionDetectionModeName(CollisionDetectionMode mode);

// How two touching materials combine a coefficient. When the two differ, the
// one with the higher value here wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine : int { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };
const char* PhysicMaterialCombineName(PhysicMaterialCombine value);

struct PhysicsMaterialData {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;  // kept for the data; the solver uses one coefficient, the dynamic one
    float bounciness = 0.0f;      // 0 no bounce .. 1 elastic
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// Axis-aligned box in world space (metres).
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }  // half sizes
    glm::vec3 Size() const { return max - min; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// Layer masks: bit n stands for layer n.
using LayerBits = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerBits kAllLayers = 0xFFFFFFFFu;
// Every layer except "Ignore Raycast": what a query sees unless told otherwise.
inline constexpr LayerBits kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

}  // namespace engine
