#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class PhysicsCollider;
class PhysicsWorld;

// Settings of a new body.
struct BodyDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // per second: velocity shrinks by 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // per second, the same for the spin
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float maxAngularVelocity = 7.0f;  // radians per second
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    std::uintptr_t userData = 0;
};

// A moving body of a PhysicsWorld: dynamic (moved by the solver) or kinematic
// (moved by its owner, pushing dynamic bodies). Its solid colliders form its
// shape; its centre of mass is its origin. Made and destroyed by its world only.
class PhysicsBody {
public:
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    BodyId Id() const { return id_; }
    PhysicsWorld& World() const { return *world_; }
    const std::vector<PhysicsCollider*>& Colliders() const { return colliders_; }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Teleport: no velocity is derived from the jump, contacts see the new pose next step.
    void SetPose(const glm::vec3& position, const glm::quat& rotation);
    // A move the solver sees: a kinematic body sweeps to the target during the
    // next step and pushes what it meets; a dynamic body is placed there and keeps its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    glm::vec3 LinearVelocity() const;  // metres per second
    void SetLinearVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);
    // Velocity of the body's material at a world point.
    glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;

    // Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    CollisionDetectionMode CollisionDetection() const { return detection_; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    std::uintptr_t UserData() const { return userData_; }
    void SetUserData(std::uintptr_t value) { userData_ = value; }

    // The solid collider behind a child of the body's Bullet shape (contacts and
    // queries name children by index); the first one when the index means nothing.
    PhysicsCollider* SolidColliderAt(int childIndex) const;

private:
    friend class PhysicsWorld;
    friend class PhysicsCollider;
    PhysicsBody(PhysicsWorld& world, BodyId id, const BodyDesc& desc);

    // Rebuilds the Bullet shape from the enabled solid colliders.
    void RebuildShape();
    void ApplyMassAndFlags();
    void ApplyMaterial();
    void ApplyFactors();
    int SolidLayer() const;

    PhysicsWorld* world_;
    BodyId id_;
    float mass_;
    float drag_;
    float angularDrag_;
    bool useGravity_;
    bool kinematic_;
    RigidbodyConstraints constraints_;
    float maxAngularVelocity_;
    CollisionDetectionMode detection_;
    std::uintptr_t userData_;

    std::vector<PhysicsCollider*> colliders_;
    std::vector<PhysicsCollider*> solid_;         // child order of the compound shape
    std::unique_ptr<btCollisionShape> ownShape_;  // compound or empty shape when not a collider's own
    std::unique_ptr<btRigidBody> rigid_;
    glm::vec3 velocityBeforeStep_{0.0f};
    bool inContact_ = false;  // touched something during the current step
    bool inWorld_ = false;
};

}  // namespace engine
