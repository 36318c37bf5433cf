#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TransformStamp.h"

namespace engine {

class PhysicsBody;

// Puts its object under the physics: the colliders on it and its children
// move as one body. A dynamic body moves its transform after every physics
// step; a kinematic one follows its transform, or sweeps to MovePosition and
// MoveRotation targets pushing what it meets. Setting the transform is a teleport.
//
// Scene data: "mass" (kg), "drag", "angularDrag" (per second), "useGravity",
// "isKinematic", "constraints" (RigidbodyConstraints), "collisionDetectionMode",
// "maxAngularVelocity" (radians per second).
class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)

public:
    static void Bind(ClassBuilder<Rigidbody>& b);

    glm::vec3 Velocity() const;  // metres per second
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // The body's pose (its transform's once the step has written it back).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);

    float Mass() const { return mass; }
    void SetMass(float value) { mass = value; }
    float Drag() const { return drag; }
    void SetDrag(float value) { drag = value; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value) { angularDrag = value; }
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode value) { collisionDetectionMode = value; }
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value) { maxAngularVelocity = value; }

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The body in the physics world; none while the object is inactive.
    PhysicsBody* Body() const;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    struct Applied {
        BodyId id = 0;
        PhysicsBody* physics = nullptr;  // the body behind `id`, kept to spare a look-up per step
        TransformStamp seen;  // the transform as last given to or taken from the body
        glm::vec3 writtenPosition{0.0f};
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float mass = 0, drag = 0, angularDrag = 0, maxAngularVelocity = 0;
        bool useGravity = false, isKinematic = false;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    };
    void ApplySettings(PhysicsBody& body);
    Applied applied_;
    bool registered_ = false;
};

}  // namespace engine
