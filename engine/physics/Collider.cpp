/*
 * Keeps a collider registered with its world's physics system while it is enabled, and works out
 * where its shape stands. Position, rotation and bounds are computed from the transform at each
 * call, not stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::Bind(ClassBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger).Field("material", &Collider::material);
}

void Collider::OnEnable() {
    if (World* w = gameObject()->GetWorld()) PhysicsSystem::Of(*w).Register(*this);
}

void Collider::OnDisable() {
    if (World* w = gameObject()->GetWorld(); w && registered_) PhysicsSystem::Of(*w).Unregister(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

glm::vec3 Collider::ShapePosition() const {
    const Transform* t = transform();
    // The centre is scaled first, then turned: centre (1, 0, 0) at scale 2, on an object turned 90
    // degrees about z, lies 2 units along y from the object's position.
    return t->Position() + t->Rotation() * (LocalCenter() * t->LossyScale());
}

glm::quat Collider::ShapeRotation() const {
    return transform()->Rotation();
}

engine::Bounds Collider::Bounds() const {
    const PhysicsShape shape = MakeShape(transform()->LossyScale());
    const Aabb box = shape.WorldBounds(ShapePosition(), ShapeRotation());
    engine::Bounds b;
    b.center = box.Center();
    b.extents = box.Extents();
    return b;
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->Parent()) {
        // The nearest enabled body wins, starting at the collider's own object; a disabled one is
        // passed over and the search goes on upward.
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

}  // namespace engine
