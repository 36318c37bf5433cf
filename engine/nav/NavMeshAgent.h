#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/physics/TransformStamp.h"

namespace engine {

// A NavMeshAgent's fields: the crowd's settings and how the agent's transform
// follows it. Each is bound once, by Fields, as the component's field of that
// name.
struct NavMeshAgentDef : NavAgentParams {
    float baseOffset = 0.0f;  // metres from the mesh to the object's origin
    bool updatePosition = true;
    bool updateRotation = true;

    // Calls field(name, member) for every field, in the order scene data
    // writes them.
    template <class F>
    static void Fields(F&& field) {
        field("speed", &NavMeshAgentDef::speed);
        field("angularSpeed", &NavMeshAgentDef::angularSpeed);
        field("acceleration", &NavMeshAgentDef::acceleration);
        field("stoppingDistance", &NavMeshAgentDef::stoppingDistance);
        field("autoBraking", &NavMeshAgentDef::autoBraking);
        field("radius", &NavMeshAgentDef::radius);
        field("height", &NavMeshAgentDef::height);
        field("baseOffset", &NavMeshAgentDef::baseOffset);
        field("areaMask", &NavMeshAgentDef::areaMask);
        field("obstacleAvoidanceType", &NavMeshAgentDef::obstacleAvoidanceType);
        field("updatePosition", &NavMeshAgentDef::updatePosition);
        field("updateRotation", &NavMeshAgentDef::updateRotation);
    }
};

// Walks its object over the scene's navigation mesh: give it a destination and
// every frame (after Update) it steps along its path and moves its transform
// there, turning toward where it goes. Moving the transform by hand puts the
// agent at the nearest mesh point; turning it by hand turns the agent, which
// goes on turning from there. A destination off the mesh is taken to its
// nearest mesh point.
//
// Scene data: the fields of NavMeshAgentDef (speed in m/s, angularSpeed in
// degrees/s, acceleration in m/s2), held as the agent's own public members.
class NavMeshAgent final : public Component, public NavMeshAgentDef {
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

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshSystem;
    // What the crowd steers by, as the fields now are.
    const NavAgentParams& Params() const { return *this; }
    class NavMeshWorld* Navigation() const;

    NavAgentId id_ = 0;
    NavAgentParams applied_;
    bool isStopped_ = false;
    TransformStamp seen_;  // the transform as last written or taken over
};

}  // namespace engine
