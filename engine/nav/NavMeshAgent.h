#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/physics/TransformStamp.h"

namespace engine {

// Walks its object over the scene's navigation mesh: give it a destination and
// every frame (after Update) it steps along its path and moves its transform
// there, turning toward where it goes. Moving the transform by hand puts the
// agent at the nearest mesh point; turning it by hand turns the agent, which
// goes on turning from there. A destination off the mesh is taken to its
// nearest mesh point.
//
// Scene data: "speed" (m/s), "angularSpeed" (degrees/s), "acceleration"
// (m/s2), "stoppingDistance", "autoBraking", "radius", "height", "baseOffset"
// (metres from the mesh to the object's origin), "areaMask",
// "obstacleAvoidanceType", "updatePosition", "updateRotation".
class NavMeshAgent final : public Component {
    ENGINE_COMPONENT(NavMeshAgent, Component)

public:
    static void Bind(ClassBuilder<NavMeshAgent>& b);

    // False (with an error line) unless the agent is enabled and on a mesh.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const;
    void ResetPath();
    bool Warp(const glm::vec3& position);
    bool CalculatePath(const glm::vec3& target, NavMeshPath& path) const;

    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool IsOnNavMesh() const;
    NavMeshPathStatus PathStatus() const;
    NavMeshPath Path() const;
    glm::vec3 Velocity() const;
    glm::vec3 DesiredVelocity() const;
    glm::vec3 SteeringTarget() const;
    // Where the agent stands on the mesh.
    glm::vec3 NextPosition() const;

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float value) { angularSpeed = value; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value) { acceleration = value; }
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value) { stoppingDistance = value; }
    int AreaMask() const { return areaMask; }
    void SetAreaMask(int value) { areaMask = value; }

    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    int areaMask = kNavAllAreas;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    bool updatePosition = true;
    bool updateRotation = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshSystem;
    NavAgentParams Params() const;
    class NavMeshWorld* Navigation() const;

    NavAgentId id_ = 0;
    NavAgentParams applied_;
    bool isStopped_ = false;
    TransformStamp seen_;  // the transform as last written or taken over
};

}  // namespace engine
