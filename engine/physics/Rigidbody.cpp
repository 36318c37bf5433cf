/*
 * Passes calls on a component to the physics body that PhysicsSystem finds for it, looked up
 * afresh through Body(). The public fields hold the wanted settings and applied_ holds those last
 * handed over; ApplySettings compares the two and pushes the differences. Calls that move or push
 * the body run it first, so the body acts under the current settings. Without a body, settings
 * stay in the fields, while velocities, forces and move targets are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::Bind(ClassBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Handler("SetIsKinematic", &Rigidbody::SetIsKinematic)
        .Handler("SetUseGravity", &Rigidbody::SetUseGravity)
        .Handler("Sleep", &Rigidbody::Sleep)
        .Handler("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
    if (World* w = gameObject()->GetWorld()) PhysicsSystem::Of(*w).Register(*this);
}

// OnDestroy comes through here too; the registered_ test skips Unregister for a component that is
// not registered.
void Rigidbody::OnDisable() {
    if (World* w = gameObject()->GetWorld(); w && registered_) PhysicsSystem::Of(*w).Unregister(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

// Null when the component is unregistered or its object has no world, so callers test the result.
PhysicsBody* Rigidbody::Body() const {
    if (!registered_) return nullptr;
    World* w = gameObject()->GetWorld();
    return w ? PhysicsSystem::Of(*w).BodyOf(*this) : nullptr;
}

// Settings written straight into the fields reach the body here, at the
// latest before the next step.
void Rigidbody::ApplySettings(PhysicsBody& body) {
    Applied& a = applied_;
    // Each field is compared with the copy last pushed, so a setter runs once per change: with
    // a.mass 1 and mass 5, SetMass(5) is called and a.mass becomes 5, and the next call skips it.
    // A new setting needs its own copy in Applied and its own block here.
    if (a.isKinematic != isKinematic) {
        a.isKinematic = isKinematic;
        body.SetKinematic(isKinematic);
    }
    if (a.mass != mass) {
        a.mass = mass;
        body.SetMass(mass);
    }
    if (a.drag != drag) {
        a.drag = drag;
        body.SetDrag(drag);
    }
    if (a.angularDrag != angularDrag) {
        a.angularDrag = angularDrag;
        body.SetAngularDrag(angularDrag);
    }
    if (a.useGravity != useGravity) {
        a.useGravity = useGravity;
        body.SetUseGravity(useGravity);
    }
    if (a.constraints != constraints) {
        a.constraints = constraints;
        body.SetConstraints(constraints);
    }
    if (a.detection != collisionDetectionMode) {
        a.detection = collisionDetectionMode;
        body.SetCollisionDetection(collisionDetectionMode);
    }
    if (a.maxAngularVelocity != maxAngularVelocity) {
        a.maxAngularVelocity = maxAngularVelocity;
        body.SetMaxAngularVelocity(maxAngularVelocity);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    PhysicsBody* b = Body();
    return b ? b->LinearVelocity() : glm::vec3(0.0f);
}

// A field written just before, such as isKinematic, reaches the body ahead of the velocity.
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->SetLinearVelocity(velocity);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    PhysicsBody* b = Body();
    return b ? b->AngularVelocity() : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->SetAngularVelocity(velocity);
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    PhysicsBody* b = Body();
    return b ? b->PointVelocity(worldPoint) : glm::vec3(0.0f);
}

// Without a body this falls back to the transform, whereas the velocity getters return zero.
glm::vec3 Rigidbody::Position() const {
    PhysicsBody* b = Body();
    return b ? b->Position() : transform()->Position();
}

glm::quat Rigidbody::Rotation() const {
    PhysicsBody* b = Body();
    return b ? b->Rotation() : transform()->Rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->MovePosition(position);
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->MoveRotation(rotation);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->AddForce(force, mode);
    }
}

// Rotation() turns the vector from the body's frame into world axes: at a quarter turn about +y,
// (0, 0, 1) becomes (1, 0, 0).
void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->AddTorque(torque, mode);
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (PhysicsBody* b = Body()) {
        ApplySettings(*b);
        b->AddForceAtPosition(force, position, mode);
    }
}

// The field is written first, so the value is kept even without a body; with one, ApplySettings
// also pushes any other changed fields at once. SetMass and SetDrag only write their field and
// leave the push to a later ApplySettings.
void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (PhysicsBody* b = Body()) ApplySettings(*b);
}

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    if (PhysicsBody* b = Body()) ApplySettings(*b);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (PhysicsBody* b = Body()) ApplySettings(*b);
}

bool Rigidbody::IsSleeping() const {
    PhysicsBody* b = Body();
    return b && b->IsSleeping();
}

// Pushes no settings, so field changes still pending wait for the next ApplySettings.
void Rigidbody::Sleep() {
    if (PhysicsBody* b = Body()) b->Sleep();
}

void Rigidbody::WakeUp() {
    if (PhysicsBody* b = Body()) b->WakeUp();
}

}  // namespace engine
