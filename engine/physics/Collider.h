#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TransformStamp.h"

namespace engine {

class PhysicsCollider;
class Rigidbody;

// Base of the colliders. A collider under an enabled rigid body (on its object
// or a child) moves with that body; any other collider is static scenery.
// Trigger and collision callbacks go to every component of the collider's
// object and of its body's object whose class has that callback, disabled
// ones included (so a callback can switch a component on), but never to one
// pending destruction.
// Its layer is its object's layer.
//
// Scene data: "isTrigger", "material" ({"asset": "name"}).
class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)

public:
    static void Bind(ClassBuilder<Collider>& b);

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value) { isTrigger = value; }
    const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> value) { material = std::move(value); }

    // The collider's box in world space, as it stands now.
    engine::Bounds Bounds() const;
    // The enabled rigid body it moves with, if any.
    Rigidbody* AttachedRigidbody() const;

    // The shape in the collider's own frame at its object's scale.
    virtual PhysicsShape MakeShape(const glm::vec3& lossyScale) const = 0;
    // Offset of the shape from the object's origin, in the object's axes before scaling.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }

    // Where the shape stands in the world (its object's pose plus the scaled centre).
    glm::vec3 ShapePosition() const;
    glm::quat ShapeRotation() const;

    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> material;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    // What the physics world was last given, to see what changed.
    struct Applied {
        ColliderId id = 0;
        PhysicsCollider* physics = nullptr;  // the collider behind `id`
        Rigidbody* body = nullptr;
        PhysicsShape shape;
        bool trigger = false;
        int layer = 0;
        const PhysicMaterial* material = nullptr;
        unsigned materialVersion = 0;
        TransformStamp seen;
        glm::vec3 center{0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 position{0.0f};  // world pose when static, pose in the body's frame otherwise
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The components that hear of this collider's contacts (its object's,
        // then its body object's, if another), each with the kinds of news its
        // class takes (one bit per trigger/collision and phase). Worked out
        // again when either object's component list changes, so the pointers
        // never outlive their components.
        struct Receiver {
            Component* component;
            std::uint8_t kinds;
        };
        std::vector<Receiver> receivers;
        bool receiversKnown = false;
        std::uint32_t ownComponents = 0;
        std::uint32_t bodyComponents = 0;
    };
    Applied applied_;
    bool registered_ = false;
};

}  // namespace engine
