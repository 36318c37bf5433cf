#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Value.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from one of them.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // from the other collider toward this one
    float separation = 0.0f;  // metres, negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback is told about the other side. Valid during the
// callback only; keep handles, not this record, across frames.
class Collision {
public:
    Collider* collider() const { return other_; }
    Rigidbody* rigidbody() const { return otherBody_; }
    // The other side as a whole: its body's object and transform, or the
    // collider's own without a body (a collider on a child of a body answers
    // for the body, so a tag on the body's object counts for all its parts).
    GameObject* gameObject() const;
    Transform* transform() const;

    const std::vector<ContactPoint>& Contacts() const { return contacts_; }
    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<std::size_t>(index)); }
    // The other body's velocity minus this one's, before the step (metres per second).
    glm::vec3 RelativeVelocity() const { return relativeVelocity_; }
    // The impulse the solver gave this side during the step (newton-seconds).
    glm::vec3 Impulse() const { return impulse_; }

private:
    friend class PhysicsSystem;
    Collider* other_ = nullptr;
    Rigidbody* otherBody_ = nullptr;
    std::vector<ContactPoint> contacts_;
    glm::vec3 relativeVelocity_{0.0f};
    glm::vec3 impulse_{0.0f};
};

// A bindable event with a collision hands handlers called by name the other
// collider (code listeners get the whole record).
Value ToValue(const Collision& collision);

}  // namespace engine
