#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace engine {

class PhysicsBody;
class PhysicsWorld;

// One collider of a PhysicsWorld. Without a body it is static scenery placed
// in world space; on a body it moves with it, placed relative to the body.
// Made and destroyed by its world only.
class PhysicsCollider {
public:
    ~PhysicsCollider();
    PhysicsCollider(const PhysicsCollider&) = delete;
    PhysicsCollider& operator=(const PhysicsCollider&) = delete;

    ColliderId Id() const { return id_; }
    PhysicsWorld& World() const { return *world_; }
    // None for static colliders.
    PhysicsBody* AttachedBody() const { return body_; }

    const PhysicsShape& Shape() const { return shape_; }
    void SetShape(const PhysicsShape& shape);

    // A disabled collider is out of the world: no contacts, no queries, and its
    // pairs end without exit events.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    int Layer() const { return layer_; }
    void SetLayer(int layer);

    const PhysicsMaterialData& Material() const { return material_; }
    void SetMaterial(const PhysicsMaterialData& material);
    // Takes effect on the next contact the solver computes, so it can change while playing.
    void SetDynamicFriction(float friction);

    // World pose for a static collider; pose relative to its body otherwise.
    const glm::vec3& LocalPosition() const { return position_; }
    const glm::quat& LocalRotation() const { return rotation_; }
    void SetPose(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    Aabb WorldBounds() const;

    // Free for the owner (the component layer keeps its handle here).
    std::uintptr_t UserData() const { return userData_; }
    void SetUserData(std::uintptr_t value) { userData_ = value; }

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;
    PhysicsCollider(PhysicsWorld& world, ColliderId id);

    void BuildBulletShape();
    // The Bullet object's transform is the collider's world pose times this.
    glm::vec3 ShapeOffset() const { return shapeOffset_; }
    bool OwnsObject() const { return body_ == nullptr || trigger_; }

    PhysicsWorld* world_;
    ColliderId id_;
    PhysicsShape shape_;
    bool enabled_ = true;
    bool trigger_ = false;
    int layer_ = 0;
    PhysicsMaterialData material_;
    PhysicsBody* body_ = nullptr;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uintptr_t userData_ = 0;

    glm::vec3 shapeOffset_{0.0f};
    std::unique_ptr<btTriangleIndexVertexArray> meshArray_;
    std::unique_ptr<btCollisionShape> btShape_;
    // Own Bullet object when static or a trigger; solid colliders of a body live
    // inside the body's shape instead.
    std::unique_ptr<btCollisionObject> object_;
    bool inWorld_ = false;
};

}  // namespace engine
