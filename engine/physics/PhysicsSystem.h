#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class BallJoint;
class Collider;
class Component;
class Rigidbody;
class World;

// The physics of a world: keeps a PhysicsWorld in line with the scene's
// rigid bodies and colliders, steps it in every fixed step, writes moved
// bodies back to their transforms and then calls the trigger and collision
// callbacks, stay once per step, never on anything pending destruction. A
// callback that takes a collider out of the physics (disabling, deactivating
// or destroying it) or deactivates a receiver's object cancels the news of
// that step still waiting for them.
class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The world's physics, made on first use (with the "PhysicsSettings" asset
    // of the content, when there is one).
    static PhysicsSystem& Of(World& world);
    // The current world's; throws when there is no world.
    static PhysicsSystem& Current();

    PhysicsWorld& Simulation() { return *sim_; }
    const PhysicsWorld& Simulation() const { return *sim_; }

    void FixedStep(float dtSeconds) override;
    int Order() const override { return -100; }  // before agents and animators in every phase

    // Brings the physics world in line with the scene: bodies and colliders
    // come and go, fields and transforms that changed are taken over.
    void Sync();
    Collider* ColliderFor(ColliderId id) const;
    PhysicsBody* BodyOf(const Rigidbody& rb);

    // ---- used by the components ----
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(BallJoint& j);
    void Unregister(BallJoint& j);

private:
    struct Delivery {
        Ref<Component> receiver;
        Ref<Collider> self;
        Ref<Collider> other;
        ContactPhase phase;
        bool trigger;
        int collision;  // index into collisions_, -1 for triggers
    };

    Rigidbody* BodyFor(const Collider& c) const;
    void CreateBody(Rigidbody& rb);
    void CreateCollider(Collider& c, Rigidbody* body);
    void DestroyCollider(Collider& c);
    void SyncBody(Rigidbody& rb);
    void SyncCollider(Collider& c);
    // Joints come and go with their two bodies; a changed setting remakes one.
    void SyncJoints();
    void WriteBack();
    void Dispatch();
    void Queue(Collider& self, Collider& other, ContactPhase phase, bool trigger, int collision);
    // The components that hear of `self`'s contacts, kept on the collider.
    static const std::vector<Collider::Applied::Receiver>& ReceiversOf(Collider& self);

    std::unique_ptr<PhysicsWorld> sim_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<BallJoint*> joints_;
    std::unordered_map<ColliderId, Collider*> byId_;
    bool structureDirty_ = true;
    std::vector<Collision> collisions_;
    std::vector<Delivery> deliveries_;
};

}  // namespace engine
