#pragma once

#include <cstdint>

#include "engine/core/EnumNames.h"
#include <glm/vec3.hpp>

namespace engine {

// Ids of bodies and colliders inside one PhysicsWorld; never reused, 0 is none.
using BodyId = std::uint32_t;
using ColliderId = std::uint32_t;
using JointId = std::uint32_t;

// How AddForce and AddTorque read their vector.
enum class ForceMode : int {
    Force = 0,           // newtons, spread over the next step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // metres per second, at once, mass ignored
    Acceleration = 5,    // metres per second squared over the next step, mass ignored
};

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

enum class CollisionDetectionMode : int {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// How two touching materials combine a coefficient. When the two differ, the
// one with the higher value here wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine : int { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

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

ENGINE_ENUM_NAMES(engine::ForceMode, {engine::ForceMode::Force, "Force"}, {engine::ForceMode::Impulse, "Impulse"},
                  {engine::ForceMode::VelocityChange, "VelocityChange"},
                  {engine::ForceMode::Acceleration, "Acceleration"})
ENGINE_ENUM_NAMES(engine::RigidbodyConstraints, {engine::RigidbodyConstraints::None, "None"},
                  {engine::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {engine::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {engine::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {engine::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {engine::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {engine::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {engine::RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {engine::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {engine::RigidbodyConstraints::FreezeAll, "FreezeAll"})
ENGINE_ENUM_FLAGS(engine::RigidbodyConstraints)
ENGINE_ENUM_NAMES(engine::CollisionDetectionMode, {engine::CollisionDetectionMode::Discrete, "Discrete"},
                  {engine::CollisionDetectionMode::Continuous, "Continuous"},
                  {engine::CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
                  {engine::CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"})
ENGINE_ENUM_NAMES(engine::PhysicMaterialCombine, {engine::PhysicMaterialCombine::Average, "Average"},
                  {engine::PhysicMaterialCombine::Multiply, "Multiply"},
                  {engine::PhysicMaterialCombine::Minimum, "Minimum"},
                  {engine::PhysicMaterialCombine::Maximum, "Maximum"})
ENGINE_ENUM_NAMES(engine::QueryTriggerInteraction, {engine::QueryTriggerInteraction::UseGlobal, "UseGlobal"},
                  {engine::QueryTriggerInteraction::Ignore, "Ignore"},
                  {engine::QueryTriggerInteraction::Collide, "Collide"})
