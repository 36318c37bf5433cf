/*
 * Keeps the collider, rigidbody and ball joint components of a world in step with the PhysicsWorld
 * that simulates them. Registering only puts a component on a list; Sync then creates, moves or
 * replaces its counterpart, comparing the component with the applied_ record of what was last
 * handed over. A fixed step runs Sync, the simulation, WriteBack to the transforms and Dispatch of
 * contact callbacks, in that order. Transform stamps tell moves made by other code from those the
 * physics wrote itself, so both sides can set the pose in turn.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::dot(a - b, a - b) < 1e-12f;
}
// Either sign of a turn is the same turn; the quaternions need not be exactly
// of length 1 (a turn read back from the body's matrix rarely is).
bool Near(const glm::quat& a, const glm::quat& b) {
    // Identical values leave early; a zero-length quaternion matches only through this line.
    if (a == b) return true;
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    return lengths > 0.0f && std::abs(glm::dot(a, b)) > lengths * (1.0f - 1e-7f);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : sim_(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Components outlive the system only while the world tears down; they
    // must not reach back into a freed system.
    for (Collider* c : colliders_) {
        c->registered_ = false;
        c->applied_ = {};
    }
    for (Rigidbody* rb : bodies_) {
        rb->registered_ = false;
        rb->applied_ = {};
    }
    for (BallJoint* j : joints_) {
        j->registered_ = false;
        j->applied_ = {};
    }
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
    // Created on first use. The settings asset is applied only at that moment, so one added to the
    // world later has no effect through here.
    if (PhysicsSystem* s = world.GetSystem<PhysicsSystem>()) return *s;
    PhysicsSystem* s = world.AddSystem(std::make_unique<PhysicsSystem>());
    if (auto settings = world.Assets().Find<PhysicsSettings>("PhysicsSettings")) settings->ApplyTo(s->Simulation());
    return *s;
}

PhysicsSystem& PhysicsSystem::Current() {
    return Of(World::Require());
}

void PhysicsSystem::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    colliders_.push_back(&c);
    // Only a note is taken here; the next Sync finds its body and creates the physics collider.
    structureDirty_ = true;
}

void PhysicsSystem::Unregister(Collider& c) {
    if (!c.registered_) return;
    DestroyCollider(c);
    c.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsSystem::Register(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    bodies_.push_back(&rb);
    structureDirty_ = true;
}

void PhysicsSystem::Unregister(Rigidbody& rb) {
    if (!rb.registered_) return;
    // Cleared first, so that BodyFor no longer picks this body for a collider. The colliders are
    // destroyed before the body they hang on, and as they stay registered the next Sync builds
    // them anew.
    rb.registered_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    // Its colliders go back to being static (or join a body further up) at the next sync.
    for (Collider* c : colliders_) {
        if (c->applied_.body == &rb) DestroyCollider(*c);
    }
    if (rb.applied_.id) sim_->RemoveBody(rb.applied_.id);
    rb.applied_ = {};
    structureDirty_ = true;
}

void PhysicsSystem::Register(BallJoint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    joints_.push_back(&j);
}

void PhysicsSystem::Unregister(BallJoint& j) {
    if (!j.registered_) return;
    j.registered_ = false;
    if (j.applied_.id) sim_->RemoveJoint(j.applied_.id);
    j.applied_ = {};
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

void PhysicsSystem::SyncJoints() {
    for (BallJoint* j : joints_) {
        const Rigidbody* own = j->GetComponent<Rigidbody>();
        const Rigidbody* other = j->connectedBody.Get();
        // Both ends need a live physics body; a null, unregistered or identical partner means no
        // joint, and an existing one is taken away.
        PhysicsBody* a = own && own->registered_ ? own->applied_.physics : nullptr;
        PhysicsBody* b = other && other->registered_ ? other->applied_.physics : nullptr;
        const bool wanted = a && b && a != b;
        BallJoint::Applied& ap = j->applied_;
        // Any difference from what was applied means a rebuild, since the constraint is not edited
        // in place.
        if (ap.id && (!wanted || ap.body != a->Id() || ap.connected != b->Id() || ap.anchor != j->anchor ||
                      ap.enableCollision != j->enableCollision || !sim_->HasJoint(ap.id))) {
            sim_->RemoveJoint(ap.id);  // nothing when a body's removal took it already
            ap = {};
        }
        if (ap.id || !wanted) continue;
        // The shared point as the two bodies stand now, in each one's frame.
        const glm::vec3 point = j->transform()->TransformPoint(j->anchor);
        BallJointDesc d;
        d.body = a->Id();
        d.connected = b->Id();
        // Offset from the body, turned back by its rotation: a body at (1, 0, 0) without rotation
        // and a point at (1, 2, 0) give (0, 2, 0). Both anchors name the same point now, so the
        // joint starts without pulling.
        d.anchor = glm::inverse(a->Rotation()) * (point - a->Position());
        d.connectedAnchor = glm::inverse(b->Rotation()) * (point - b->Position());
        d.enableCollision = j->enableCollision;
        ap.id = sim_->AddBallJoint(d);
        ap.body = d.body;
        ap.connected = d.connected;
        // Keeps the component's own anchor, not d.anchor, because the next comparison is against
        // j->anchor.
        ap.anchor = j->anchor;
        ap.enableCollision = j->enableCollision;
    }
}

Collider* PhysicsSystem::ColliderFor(ColliderId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

PhysicsBody* PhysicsSystem::BodyOf(const Rigidbody& rb) {
    if (!rb.registered_) return nullptr;
    // A body asked for before its first step is made now; this is a full Sync, so other pending
    // changes are applied as well.
    if (!rb.applied_.id) Sync();
    return rb.applied_.physics;
}

Rigidbody* PhysicsSystem::BodyFor(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the nearest registered
    // rigidbody wins and children form one body with it.
    for (Transform* t = c.transform(); t; t = t->Parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->registered_) return rb;
    }
    return nullptr;
}

void PhysicsSystem::CreateBody(Rigidbody& rb) {
    Transform* t = rb.transform();
    BodyDesc d;
    d.position = t->Position();
    d.rotation = t->Rotation();
    d.mass = rb.mass;
    d.drag = rb.drag;
    d.angularDrag = rb.angularDrag;
    d.useGravity = rb.useGravity;
    d.isKinematic = rb.isKinematic;
    d.constraints = rb.constraints;
    d.maxAngularVelocity = rb.maxAngularVelocity;
    d.collisionDetection = rb.collisionDetectionMode;
    d.userData = reinterpret_cast<std::uintptr_t>(&rb);
    PhysicsBody& body = sim_->AddBody(d);
    rb.applied_ = {};
    rb.applied_.id = body.Id();
    rb.applied_.physics = &body;
    // Stamp and written pose start out equal to the transform, so neither the next SyncBody nor a
    // WriteBack without movement takes the initial pose for a change.
    rb.applied_.seen.Take(t);
    rb.applied_.writtenPosition = d.position;
    rb.applied_.writtenRotation = d.rotation;
    rb.ApplySettings(body);
}

void PhysicsSystem::CreateCollider(Collider& c, Rigidbody* body) {
    Transform* t = c.transform();
    Collider::Applied a;
    a.body = body;
    a.scale = t->LossyScale();
    a.seen.Take(t);
    a.shape = c.MakeShape(a.scale);
    a.trigger = c.isTrigger;
    a.layer = c.gameObject()->Layer();
    a.center = c.LocalCenter();
    a.material = c.material.get();
    a.materialVersion = c.material ? c.material->Version() : 0;

    const glm::vec3 worldPos = c.ShapePosition();
    const glm::quat worldRot = c.ShapeRotation();
    ColliderDesc d;
    d.shape = a.shape;
    d.isTrigger = a.trigger;
    // An invalid layer falls back to 0 for the physics, while a.layer keeps the raw value so
    // SyncCollider does not see a change each time.
    d.layer = CollisionLayers::IsValid(a.layer) ? a.layer : 0;
    if (c.material) d.material = c.material->Data();
    d.userData = reinterpret_cast<std::uintptr_t>(&c);
    if (body) {
        if (!body->applied_.id) CreateBody(*body);
        Transform* bt = body->transform();
        const glm::quat inv = glm::inverse(bt->Rotation());
        d.body = body->applied_.id;
        // The pose is relative to the body: with the body at (10, 0, 0) turned 90 degrees about y,
        // a shape at (10, 0, 2) gets the local position (-2, 0, 0).
        d.position = inv * (worldPos - bt->Position());
        d.rotation = inv * worldRot;
    } else {
        d.position = worldPos;
        d.rotation = worldRot;
    }
    a.position = d.position;
    a.rotation = d.rotation;
    PhysicsCollider* pc = sim_->AddCollider(d);
    // A refused collider keeps id 0 and no physics pointer: SyncCollider passes it over, and it is
    // tried again only when the structure is next dirty.
    if (!pc) {
        Log::Error(
            std::string("A ") + c.GetClass().Name() + " cannot move with a rigid body; it is left out of the physics",
            &c);
        a.id = 0;
    } else {
        a.id = pc->Id();
        a.physics = pc;
        byId_[a.id] = &c;
    }
    c.applied_ = a;
}

void PhysicsSystem::DestroyCollider(Collider& c) {
    if (c.applied_.id) {
        byId_.erase(c.applied_.id);
        sim_->RemoveCollider(c.applied_.id);
    }
    c.applied_ = {};
    structureDirty_ = true;
}

// Bodies come first, since colliders attach to them, and joints last, since their anchors are
// taken from the bodies' current poses.
void PhysicsSystem::Sync() {
    if (structureDirty_) {
        structureDirty_ = false;
        for (Rigidbody* rb : bodies_) {
            if (!rb->applied_.id) CreateBody(*rb);
        }
        for (Collider* c : colliders_) {
            Rigidbody* want = BodyFor(*c);
            // Colliders already on the right body are kept; one with no id, or whose nearest body
            // has changed, is built afresh.
            if (c->applied_.id && c->applied_.body == want) continue;
            if (c->applied_.id) DestroyCollider(*c);
            CreateCollider(*c, want);
        }
        // DestroyCollider may have raised the flag again inside the loop, but its work has just
        // been done; without this the next Sync would repeat the whole pass.
        structureDirty_ = false;
    }
    for (Rigidbody* rb : bodies_) SyncBody(*rb);
    for (Collider* c : colliders_) SyncCollider(*c);
    if (!joints_.empty()) SyncJoints();
}

void PhysicsSystem::SyncBody(Rigidbody& rb) {
    PhysicsBody* body = rb.applied_.physics;
    if (!body) return;
    Transform* t = rb.transform();
    if (rb.applied_.seen.Compare(t) != TransformStamp::Change::None) {
        // Someone moved the transform (or a parent of it): the body jumps there.
        // The pose came from the transform, so it is not written back to it:
        // a kinematic body carried by its parent keeps its local pose exactly.
        body->SetPose(t->Position(), t->Rotation());
        // Read back from the body rather than the transform, so WriteBack compares values that
        // came from the same source.
        rb.applied_.writtenPosition = body->Position();
        rb.applied_.writtenRotation = body->Rotation();
        rb.applied_.seen.Take(t);
    }
    rb.ApplySettings(*body);
}

void PhysicsSystem::SyncCollider(Collider& c) {
    PhysicsCollider* pc = c.applied_.physics;
    if (!pc) return;
    Collider::Applied& a = c.applied_;
    Transform* t = c.transform();
    const TransformStamp::Change change = a.seen.Compare(t);
    if (change == TransformStamp::Change::Reparented) {
        // Taken out from under its body, or put under another one.
        if (Rigidbody* want = BodyFor(c); want != a.body) {
            DestroyCollider(c);
            CreateCollider(c, want);
            return;
        }
    }
    const bool moved = change != TransformStamp::Change::None;
    if (moved) a.scale = t->LossyScale();
    const PhysicsShape shape = c.MakeShape(a.scale);
    // Meshes and height fields are compared by pointer, so they count as changed when MakeShape
    // returns another data object.
    if (!(shape == a.shape)) {
        a.shape = shape;
        pc->SetShape(shape);
    }
    if (c.isTrigger != a.trigger) {
        a.trigger = c.isTrigger;
        pc->SetTrigger(a.trigger);
    }
    const int layer = c.gameObject()->Layer();
    if (layer != a.layer) {
        a.layer = layer;
        pc->SetLayer(CollisionLayers::IsValid(layer) ? layer : 0);
    }
    const PhysicMaterial* m = c.material.get();
    const unsigned mv = m ? m->Version() : 0;
    // The version catches edits to the same material object, which the pointer alone would miss.
    if (m != a.material || mv != a.materialVersion) {
        a.material = m;
        a.materialVersion = mv;
        pc->SetMaterial(m ? m->Data() : PhysicsMaterialData{});
    }
    const glm::vec3 center = c.LocalCenter();
    if (moved || center != a.center) {
        a.center = center;
        glm::vec3 p;
        glm::quat q;
        // On the body's own object the rotation relative to the body is nil and the offset is the
        // scaled centre: (0, 1, 0) at scale 2 gives (0, 2, 0). Skipping the trip through world
        // space avoids rounding noise.
        if (a.body && a.body->transform() == t) {
            p = center * a.scale;
            q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        } else {
            p = c.ShapePosition();
            q = c.ShapeRotation();
            if (a.body) {
                Transform* bt = a.body->transform();
                const glm::quat inv = glm::inverse(bt->Rotation());
                p = inv * (p - bt->Position());
                q = inv * q;
            }
        }
        // A child carried along with its body keeps the same local pose apart from rounding, so
        // this spares a pointless SetPose.
        if (!Near(p, a.position) || !Near(q, a.rotation)) {
            a.position = p;
            a.rotation = q;
            pc->SetPose(p, q);
        }
    }
    if (moved) a.seen.Take(t);
}

// The order matters: Sync hands in what game code changed, and WriteBack runs before Dispatch so
// that callbacks already see the moved transforms.
void PhysicsSystem::FixedStep(float dtSeconds) {
    Sync();
    sim_->Step(dtSeconds);
    WriteBack();
    Dispatch();
}

void PhysicsSystem::WriteBack() {
    auto write = [](Rigidbody& rb, PhysicsBody& body, const glm::vec3& p, const glm::quat& q) {
        rb.applied_.writtenPosition = p;
        rb.applied_.writtenRotation = q;
        Transform* t = rb.transform();
        t->SetPositionAndRotation(p, q);
        // Taken after the write, so the next Sync does not mistake the physics' own move for one
        // made by someone else.
        rb.applied_.seen.Take(t);
        // Colliders on the body's own object stand still on it: what moved
        // them was the body, so they need not look at the move again. (Their
        // stamps were current: the sync before the step took them.)
        for (PhysicsCollider* pc : body.Colliders()) {
            Collider* c = reinterpret_cast<Collider*>(pc->UserData());
            if (c->gameObject() == rb.gameObject()) c->applied_.seen = rb.applied_.seen;
        }
    };
    bool carried = false;  // a body that moved has children, which moved with it
    for (Rigidbody* rb : bodies_) {
        PhysicsBody* body = rb->applied_.physics;
        if (!body) continue;
        const glm::vec3 p = body->Position();
        const glm::quat q = body->Rotation();
        if (Near(p, rb->applied_.writtenPosition) && Near(q, rb->applied_.writtenRotation)) continue;
        write(*rb, *body, p, q);
        carried = carried || rb->transform()->ChildCount() > 0;
    }
    if (!carried) return;
    // A dynamic body below one that moved went along with its transform, yet
    // its pose is its own: it goes back to it (else the next sync would take
    // the carried transform for a teleport). Putting one back carries those
    // below it in turn, so this repeats down the hierarchy.
    for (bool again = true; again;) {
        again = false;
        for (Rigidbody* rb : bodies_) {
            PhysicsBody* body = rb->applied_.physics;
            // A kinematic body stays where its parent carried it; its stale stamp makes the next
            // Sync move the physics body there.
            if (!body || rb->applied_.isKinematic || rb->applied_.seen.Compare(rb->transform()) == TransformStamp::Change::None)
                continue;
            write(*rb, *body, body->Position(), body->Rotation());
            again = true;
        }
    }
}

namespace {

// Whether a class takes this kind of contact news at all.
bool Takes(const HookFlags& h, bool trigger, ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter:
            return trigger ? h.triggerEnter : h.collisionEnter;
        case ContactPhase::Stay:
            return trigger ? h.triggerStay : h.collisionStay;
        case ContactPhase::Exit:
            return trigger ? h.triggerExit : h.collisionExit;
    }
    return false;
}

Collider* ColliderOf(std::uintptr_t userData) {
    return reinterpret_cast<Collider*>(userData);
}

// Each kind gets its own bit as long as the phases number 0 to 2: collisions use bits 0 to 2 and
// triggers bits 3 to 5, so phase 1 of a trigger is 1 << 4 = 16.
int ReceiverBit(ContactPhase phase, bool trigger) {
    return 1 << (int(phase) + (trigger ? 3 : 0));
}

std::uint8_t KindsTaken(const HookFlags& h) {
    std::uint8_t bits = 0;
    for (ContactPhase phase : {ContactPhase::Enter, ContactPhase::Stay, ContactPhase::Exit}) {
        for (bool trigger : {false, true}) {
            if (Takes(h, trigger, phase)) bits |= std::uint8_t(ReceiverBit(phase, trigger));
        }
    }
    return bits;
}

}  // namespace

const std::vector<Collider::Applied::Receiver>& PhysicsSystem::ReceiversOf(Collider& self) {
    // Most contacts are between objects nobody listens on (bodies against the
    // floor), and the listeners seldom change: the list is kept per collider
    // rather than walking both objects' components for every contact of every step.
    Collider::Applied& a = self.applied_;
    const GameObject* own = self.gameObject();
    const GameObject* bodyObject = a.body ? a.body->gameObject() : nullptr;
    // With the rigidbody on the collider's own object, the components would otherwise be listed
    // twice.
    if (bodyObject == own) bodyObject = nullptr;
    const std::uint32_t bodyComponents = bodyObject ? bodyObject->ComponentsVersion() : 0;
    // The list is rebuilt when components change on either object. A change of body needs no test
    // here, since it goes through CreateCollider, which replaces the whole record.
    if (!a.receiversKnown || a.ownComponents != own->ComponentsVersion() || a.bodyComponents != bodyComponents) {
        a.receivers.clear();
        auto add = [&a](const GameObject& g) {
            for (const auto& comp : g.Components()) {
                const std::uint8_t kinds = KindsTaken(comp->GetClass().Hooks());
                if (kinds) a.receivers.push_back({comp.get(), kinds});
            }
        };
        add(*own);
        if (bodyObject) add(*bodyObject);
        a.ownComponents = own->ComponentsVersion();
        a.bodyComponents = bodyComponents;
        a.receiversKnown = true;
    }
    return a.receivers;
}

// Adds one delivery for each component listening on self's side; -1 as the collision means a
// trigger, which has no record.
void PhysicsSystem::Queue(Collider& self, Collider& other, ContactPhase phase, bool trigger, int collision) {
    const int kind = ReceiverBit(phase, trigger);
    for (const Collider::Applied::Receiver& r : ReceiversOf(self)) {
        if (!(r.kinds & kind)) continue;
        deliveries_.push_back(
            {Ref<Component>(r.component), Ref<Collider>(&self), Ref<Collider>(&other), phase, trigger, collision});
    }
}

// Works in two passes: all deliveries are gathered before the first callback runs, so callbacks
// that destroy or disable objects do not disturb the walk over the events.
void PhysicsSystem::Dispatch() {
    collisions_.clear();
    deliveries_.clear();
    const auto& events = sim_->Contacts();
    for (const PhysicsContactEvent& e : events) {
        // Whether either side is pending destruction is asked at delivery,
        // only for news somebody takes.
        Collider* a = ColliderOf(e.userDataA);
        Collider* b = ColliderOf(e.userDataB);
        if (!a || !b) continue;
        if (e.trigger) {
            Queue(*a, *b, e.phase, true, -1);
            Queue(*b, *a, e.phase, true, -1);
            continue;
        }
        const PhysicsContactPoint* points = sim_->ContactPoints(e);
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // The record is only made for a side that has a receiver.
            const std::size_t queued = deliveries_.size();
            // The size before adding is the index the record made below will get.
            Queue(*self, *other, e.phase, false, int(collisions_.size()));
            if (deliveries_.size() == queued) continue;
            // The event is described from one side, so the second side gets its vectors reversed:
            // an impulse of (0, 5, 0) reaches a unchanged and b as (0, -5, 0).
            const float flip = side == 0 ? 1.0f : -1.0f;
            Collision& col = collisions_.emplace_back();
            col.other_ = other;
            col.otherBody_ = other->applied_.body;
            // The sign runs the other way round for velocity: a receives the event's value negated
            // and b receives it as it stands.
            col.relativeVelocity_ = -e.relativeVelocity * flip;
            col.impulse_ = e.impulse * flip;
            col.contacts_.reserve(std::size_t(e.pointCount));
            for (int i = 0; i < e.pointCount; ++i) {
                col.contacts_.push_back({points[i].point, points[i].normal * flip, points[i].separation, self, other});
            }
        }
    }
    for (const Delivery& d : deliveries_) {
        Component* c = d.receiver.Get();
        Collider* self = d.self.Get();
        Collider* other = d.other.Get();
        // The references are resolved only now, because an earlier callback may have destroyed any
        // of the three.
        if (!c || !self || !other || c->IsPendingDestroy() || self->IsPendingDestroy() || other->IsPendingDestroy()) {
            continue;
        }
        // An earlier callback of this step may have switched either side off.
        if (!self->registered_ || !other->registered_ || !c->gameObject()->ActiveInHierarchy()) continue;
        World::Guard(c, [&] {
            if (d.trigger) {
                switch (d.phase) {
                    case ContactPhase::Enter:
                        c->OnTriggerEnter(*other);
                        break;
                    case ContactPhase::Stay:
                        c->OnTriggerStay(*other);
                        break;
                    case ContactPhase::Exit:
                        c->OnTriggerExit(*other);
                        break;
                }
                // Must leave before the lookup below, as a trigger's collision index is -1.
                return;
            }
            const Collision& col = collisions_[std::size_t(d.collision)];
            switch (d.phase) {
                case ContactPhase::Enter:
                    c->OnCollisionEnter(col);
                    break;
                case ContactPhase::Stay:
                    c->OnCollisionStay(col);
                    break;
                case ContactPhase::Exit:
                    c->OnCollisionExit(col);
                    break;
            }
        });
    }
    deliveries_.clear();
}

}  // namespace engine
